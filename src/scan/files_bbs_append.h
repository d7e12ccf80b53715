#pragma once
// Adding a file's description to an area's FILES.BBS, the one change this
// program makes to a board file. The file is only ever appended to: the new
// lines go in one write, under the lock the board's programs take, in the
// line ends the file already uses, after a line end when its last line has
// none. A missing FILES.BBS is created.
//
// The description takes the form every reader of FILES.BBS knows:
//
//   NAME.EXT first line of the description
//    |a further line
//
// a line longer than an entry's width is wrapped into further lines as the
// lists wrap descriptions (list_entry.h), so that no continuation line is
// wider than the lists show it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "config/errors.h"

namespace heraldo {

// The FILES.BBS lines (without line ends) for `name` with the description
// `lines` (at least one; none of them holding a line end): at most
// kMaxDescriptionLines, however many the wrapping makes.
std::vector<std::string> filesBbsDescriptionLines(std::string_view name, const std::vector<std::string>& lines,
                                                  unsigned counterWidth);

// Whether `name` can stand first on a FILES.BBS line and be found there
// again: no blank, no control byte, not empty.
bool nameFitsFilesBbs(std::string_view name);

// What an append needs to know of the file as it is.
struct FilesBbsShape {
  std::size_t lines = 0;           // as the line table counts them
  bool crlf = true;                // its line ends; CR LF for an empty file
  bool endsWithLineEnd = true;     // false: the last line has no line end yet
  bool endsWithCr = false;         // ... but ends in the CR of one
  bool holdsEndMark = false;       // a Ctrl-Z: a reader stops there
  bool describes = false;          // a line for the name is there already
};
FilesBbsShape filesBbsShape(std::string_view contents, std::string_view name);

// The bytes to append: the lines, each with the file's line end, preceded
// by what completes a last line without one.
std::string appendedBlock(const FilesBbsShape& shape, const std::vector<std::string>& lines);

enum class AppendOutcome {
  Appended,
  AlreadyDescribed,  // another program wrote a line for the file meanwhile
};

// Appends the lines to the FILES.BBS at `boardPath` (the file's own line
// first). Refused, with the file unchanged, when the file holds an end
// mark or would grow beyond FilesBbs::kMaxLines lines; 172 then, as for a
// file that cannot be opened or written. The lines are on the disk when it
// returns Appended.
Result<AppendOutcome> appendDescription(std::string_view boardPath, std::string_view name,
                                        const std::vector<std::string>& lines);

}  // namespace heraldo
