#pragma once
// The reading loop of the search: it reads the all-files list from top to
// bottom and shows every entry that holds a hit, under the header of its
// area, page by page on the console and in the result file, and closes with
// the count of hits.
#include <cstdint>
#include <functional>
#include <string_view>

#include "search/list_line_reader.h"
#include "search/search_dialogue.h"

namespace heraldo {

struct SearchOutput {
  std::function<void(std::string_view)> print;        // console
  std::function<int()> readKey;                        // pager key, -1 at end of input
  std::function<void(std::string_view)> writeResult;  // result file; '\n' ends a line
};

enum class SearchEnd {
  Finished,  // the list was read to its end and the closing lines written
  Quit,      // the user quit at "-more-"; no closing lines
};

struct SearchSummary {
  SearchEnd end = SearchEnd::Finished;
  std::uint32_t hits = 0;
};

// The list is read in the layout of formats/section_layout.h: an area starts
// at its indented "Area: " line, followed by a rule line and an empty line;
// lines before the first such line are skipped. An entry is its first line
// followed by its further lines.
SearchSummary searchAllFilesList(ListLineReader& list, const SearchRequest& request,
                                 const SearchOutput& output);

}  // namespace heraldo
