#pragma once
// An area's FILES.BBS as a line table: one line per file description
// ("NAME.EXT description..."), optionally followed by continuation lines
// that begin with a space. Lines are kept whole, however long; a line is
// cut at a NUL byte, as the C strings of the board's tools would end there.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/errors.h"

namespace heraldo {

class FilesBbs {
 public:
  static constexpr std::size_t kMaxLines = 1999;

  // Reads the whole file. Returns ok, or the failure: kErrFilesBbsMissing
  // (the table stays empty and not loaded), kErrFilesBbsTooLong above 1999
  // lines, kErrFilesBbsMemory when the lines do not fit in memory.
  Status read(std::string_view boardPath);
  bool loaded() const { return loaded_; }

  // The description line of a file: the first line whose first word (the
  // text before its first space, or the whole line) equals `name` without
  // regard to case.
  std::optional<std::size_t> descriptionLine(std::string_view name) const;
  const std::string& line(std::size_t index) const { return lines_[index]; }
  std::size_t lineCount() const { return lines_.size(); }

  // The continuation lines that follow the description line, each from its
  // third character on. A line is taken while it begins with a space, has
  // '|', '>' or '+' as its second character (any character with
  // `forcemulti`), and does not hold the bytes 16 01 10 (hex).
  std::vector<std::string_view> continuationLines(std::size_t descriptionLine,
                                                  bool forcemulti) const;

 private:
  bool loaded_ = false;
  std::vector<std::string> lines_;
  std::unordered_map<std::string, std::size_t> firstLineOfName_;  // upper-case first word
};

}  // namespace heraldo
