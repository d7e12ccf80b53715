#pragma once
// The section files TEMP.INF and NTEMP.INF: written by the area scan, read
// back by the announcement and the list copy. Per area, the area section
// header, then the area's list entries:
//
//   ""                          two empty lines
//   ""
//   "  " + 76 x '='             the rule (no indent with forceheaderleft)
//   "     Area: " tag(12) "      " description(49)
//   "  " + 76 x '='
//   ""                          one empty line
//
// An entry's first line starts with the file name in column 1; its further
// lines start with spaces. So a rule, an "Area: " line and a rule in a row
// never occur inside an entry: that is how a reader finds the headers. The
// search, which reads a list a line at a time, knows an area by its indented
// "Area: " line alone.
#include <cstddef>
#include <string_view>
#include <vector>
#include <string>

#include "formats/area_record.h"
#include "platform/text_file.h"

namespace heraldo {

// Writes the header that opens an area's section in a list or section file.
void writeAreaSectionHeader(TextWriter& out, const AreaRecord& area, bool forceHeaderLeft);

// True when lines[i] to lines[i + 2] are the rule, "Area: " line and rule of
// an area section header (indented or not).
bool isAreaHeaderCore(const std::vector<std::string>& lines, std::size_t i);

// True when the line starts a list entry (a file name in column 1).
bool startsListEntry(std::string_view line);
// True when the line is one of an entry's further lines (it starts with a
// space).
bool continuesListEntry(std::string_view line);

// True when the line is the "Area: " line of a header written indented (not
// with forceheaderleft).
bool isIndentedAreaLine(std::string_view line);
// The "Area: " line from "Area: " on, without its indent.
std::string_view areaLineText(std::string_view line);

}  // namespace heraldo
