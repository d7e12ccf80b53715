/*
 * Reads area blocks line by line and hands out one record per finished block. A line starting with
 * "area" opens a block, keyword lines fill member fields, and "end area" builds the record from
 * them. Those fields are not cleared between blocks or by a restart, so a block that omits a
 * keyword gets the value last read. Only the block state is local to a call of next(); the file
 * position and area counter live on between calls.
 */
#include "areas/filearea_reader.h"

#include <optional>

#include "config/config_reader.h"
#include "config/errors.h"
#include "config/text_input_errors.h"
#include "platform/ascii_case.h"

namespace heraldo {
namespace {

struct CtlLine {
  std::string trimmed;  // comment cut off, spaces removed at both ends
  std::string lower;    // the same in lower case
};

// The comment goes first, so that spaces standing before it are trimmed too. A line holding only a
// comment becomes empty and matches no keyword.
CtlLine prepareLine(std::string line) {
  std::size_t semicolon = line.find(';');
  if (semicolon != std::string::npos) line.erase(semicolon);
  std::size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
  std::size_t start = line.find_first_not_of(' ');
  line.erase(0, start == std::string::npos ? line.size() : start);
  return CtlLine{line, lowerCase(line)};
}

// The text after the first space, further spaces skipped; none when the
// line holds no space.
std::optional<std::string> argumentOf(const std::string& line) {
  std::size_t space = line.find(' ');
  if (space == std::string::npos) return std::nullopt;
  std::size_t start = line.find_first_not_of(' ', space);
  return start == std::string::npos ? std::string() : line.substr(start);
}

}  // namespace

// Only the first character after the slash counts: "normal/c" gives 3, "normal/0" gives 27 and
// "normal/9" gives 36. No key, or any other character, gives 0; upper-case letters do too, so the
// caller passes lower-case text.
std::int16_t groupFromKeyCode(std::string_view privilegeSpec) {
  std::size_t slash = privilegeSpec.find('/');
  if (slash == std::string_view::npos || slash + 1 >= privilegeSpec.size()) return 0;
  char key = privilegeSpec[slash + 1];
  if (key >= 'a' && key <= 'z') return static_cast<std::int16_t>(key - 'a' + 1);
  if (key >= '0' && key <= '9') return static_cast<std::int16_t>(key - '0' + 27);
  return 0;
}

Status FileareaReader::open(std::string_view boardPath) {
  path_ = boardPath;
  // next() takes a counter still at 1 as the sign that no block has been completed.
  areaCounter_ = 1;
  if (file_.open(boardPath)) return Status::ok();
  if (Status readable = textInputStatus(file_); !readable) return readable;
  return Status(kErrAreaDefinitions, path_);
}

void FileareaReader::restart() {
  file_.open(path_);
  areaCounter_ = 1;
}

AreaSource::Next FileareaReader::next() {
  bool insideBlock = false;
  std::string raw;
  while (file_.readLine(raw)) {
    CtlLine line = prepareLine(std::move(raw));
    // A keyword line keeps its argument in the field it sets.
    std::string* field = nullptr;
    const std::string* text = &line.trimmed;
    // Outside a block everything but an "area" line is skipped, keywords included.
    if (!insideBlock) {
      if (!line.lower.starts_with("area")) continue;
      field = &tag_;
    } else if (line.lower.starts_with("fileaccess")) {
      field = &privilegeSpec_;
      // The lower-case text is kept because groupFromKeyCode knows no upper-case keys.
      text = &line.lower;
    } else if (line.lower.starts_with("fileinfo")) {
      field = &description_;
    } else if (line.lower.starts_with("download")) {
      field = &downloadPath_;
    } else if (line.lower.starts_with("end area")) {
      AreaRecord area;
      area.description = description_.substr(0, kAreaDescriptionWidth - 1);
      area.downloadPath = downloadPath_;
      area.tag = tag_;
      area.accessLevel = levelFromWord(" " + privilegeSpec_);
      area.areaNumber = areaCounter_++;
      area.cdrom = 0;
      area.groupNumber = groupFromKeyCode(privilegeSpec_);
      return std::optional<AreaRecord>(std::move(area));
    }
    if (!field) continue;
    std::optional<std::string> argument = argumentOf(*text);
    // A keyword without an argument ends the pass with an error instead of leaving the earlier
    // value in place.
    if (!argument) return damaged();
    *field = std::move(*argument);
    insideBlock = true;
  }
  if (Status readable = textInputStatus(file_); !readable) return readable;
  // Definitions without a single area would leave every command silently
  // without work.
  if (areaCounter_ == 1)
    return Status(kErrAreaFile, path_ + ", line " + std::to_string(file_.linesRead()), "no Area block found");
  return std::optional<AreaRecord>();
}

Status FileareaReader::damaged() const {
  // A failure to read the file takes precedence over the complaint about its contents.
  if (Status readable = textInputStatus(file_); !readable) return readable;
  return kErrMaximusCtl;
}

}  // namespace heraldo
