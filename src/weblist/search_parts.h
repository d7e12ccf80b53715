#pragma once
// The site's search index: the entries of every listed file
// (html_file_row.h) cut into parts of a fixed number of files, each a
// script "<stem>-search-<n>.js" beside the index page that hands its
// entries to the page ("heraldoPart(<n>,[...]);"). Scripts rather than data
// files, so that the search works from file:// too, where a page may not
// fetch; parts, so that the first hits show before the whole index arrived.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scratch_file.h"
#include "weblist/page_failure.h"

namespace heraldo {

// The board path of part n (from 1) of the index page `indexPath`.
std::string searchPartPath(std::string_view indexPath, std::size_t n);
// The first part's name relative to the index page, without the number and
// ".js", percent-encoded for a script's address.
std::string searchPartAddressStem(std::string_view indexPath);

struct SearchPartsResult {
  std::size_t parts = 0;             // parts written (the earlier ones beyond are removed)
  std::vector<PageFailure> failed;   // parts that could not be written
};

// Writes the parts from `entries` (read from its start: one entry a line,
// `files` of them), then removes the parts of an earlier run beyond the
// last one; with `files` 0, removes them all.
SearchPartsResult writeSearchParts(std::string_view indexPath, ScratchFile& entries, std::size_t files,
                                   std::size_t filesPerPart);
// Removes the parts of an earlier site (the list is one page now).
void removeSearchParts(std::string_view indexPath, std::size_t from);

}  // namespace heraldo
