/*
 * Loads FILES.BBS into memory and finds descriptions in it by file name. read keeps the lines in
 * order and indexes each by its first word in upper case. descriptionLine looks a name up in that
 * index, and its result is the starting point for continuationLines, which collects the lines
 * belonging to that entry.
 */
#include "scan/files_bbs.h"

#include <new>

#include "platform/text_file.h"
#include "config/errors.h"
#include "config/text_input_errors.h"
#include "platform/ascii_case.h"

namespace heraldo {
namespace {

std::string_view firstWord(std::string_view line) { return line.substr(0, line.find(' ')); }

// A continuation starts with a blank and, unless forcemulti is set, one of three marks. A line
// with the byte sequence below is never one, even under forcemulti.
bool isContinuation(std::string_view line, bool forcemulti) {
  if (line.empty() || line[0] != ' ') return false;
  if (!forcemulti) {
    if (line.size() < 2 || (line[1] != '|' && line[1] != '>' && line[1] != '+')) return false;
  }
  return line.find(std::string_view("\x16\x01\x10", 3)) == std::string_view::npos;
}

}  // namespace

Status FilesBbs::read(std::string_view boardPath) {
  loaded_ = false;
  lines_.clear();
  firstLineOfName_.clear();
  TextReader file;
  if (!file.open(boardPath)) {
    // An error met in opening the file takes precedence; only without one is the file reported as
    // missing.
    if (Status readable = textInputStatus(file); !readable) return readable;
    return kErrFilesBbsMissing;
  }
  try {
    std::string line;
    while (file.readLine(line)) {
      // Tested before adding, so a file of exactly kMaxLines lines is still accepted.
      if (lines_.size() == kMaxLines) return kErrFilesBbsTooLong;
      std::size_t nul = line.find('\0');
      if (nul != std::string::npos) line.erase(nul);
      std::string_view name = firstWord(line);
      // emplace keeps the first line of a repeated name. The name is a view into the line, so the
      // key must be made before the line is moved away. Lines that begin with a blank have an
      // empty first word and are not indexed.
      if (!name.empty()) firstLineOfName_.emplace(upperCase(name), lines_.size());
      lines_.push_back(std::move(line));
    }
    // The loop also ends on a read error, so a partly read file is discarded here instead of
    // passing as complete.
    if (Status readable = textInputStatus(file); !readable) {
      lines_.clear();
      firstLineOfName_.clear();
      return readable;
    }
  } catch (const std::bad_alloc&) {
    lines_.clear();
    firstLineOfName_.clear();
    return kErrFilesBbsMemory;
  }
  loaded_ = true;
  return Status::ok();
}

std::optional<std::size_t> FilesBbs::descriptionLine(std::string_view name) const {
  auto it = firstLineOfName_.find(upperCase(name));
  if (it == firstLineOfName_.end()) return std::nullopt;
  return it->second;
}

// The views point into the stored lines and are valid only until the next read.
std::vector<std::string_view> FilesBbs::continuationLines(std::size_t descriptionLine,
                                                          bool forcemulti) const {
  std::vector<std::string_view> taken;
  for (std::size_t i = descriptionLine + 1; i < lines_.size(); ++i) {
    std::string_view line = lines_[i];
    if (!isContinuation(line, forcemulti)) break;
    // Drops the blank and the character after it: " |for the board" gives "for the board". A line
    // with nothing more still counts, as an empty text.
    taken.push_back(line.size() > 2 ? line.substr(2) : std::string_view());
  }
  return taken;
}

}  // namespace heraldo
