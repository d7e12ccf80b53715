#pragma once
// One file of the web list as the pages show it, and as the site's search
// index holds it.
//
// A file's row: every cell but the last ends in a tab (invisible at the end
// of a cell) and the row in a line end, so that the search script can cut
// the rows and cells from one section's text; tabs of the board's texts
// become spaces. The row carries the file's id (web_addresses.h); a file
// dated within NewFilesDays carries the class "new" and a "new" mark beside
// its date. With a download address for its area, the name is a link to
// the file under its name on disk, and that name is shown.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scan/listed_file_sink.h"

namespace heraldo {

struct FileRowPlace {
  std::int16_t areaNumber = 0;
  const std::optional<std::string>* downloadUrl = nullptr;  // the area's; none: no link
  bool counters = true;
};

// The name a caller sees: the one on disk when the file is linked to.
std::string_view shownName(const ListedFile& file, const FileRowPlace& place);

// "<tr id=...>" followed by the cells and the line end. `rowId` is the
// file's fileRowId; empty for a row without it (the index page's new files,
// whose ids belong to the area pages).
void appendFileRow(std::string& out, const ListedFile& file, const FileRowPlace& place, std::string_view rowId);

// One file in the search index: the area's place in the index page's list
// of areas, then a JavaScript string of tab-separated fields: shown name,
// description (continuation lines joined by blanks), "1" when new, and the
// row id when it is not "f<area>-" and the shown name in lower case. Ends
// in ",\n". Sizes and dates are left to the area pages a hit leads to: the
// index is most of the site's bytes.
void appendSearchEntry(std::string& out, std::size_t areaIndex, const ListedFile& file, const FileRowPlace& place,
                       std::string_view rowId);

}  // namespace heraldo
