#pragma once
// A regular file read in whatever blocks its reader asks for: a directory,
// device or pipe in its place is refused unread, and a pipe is never waited
// on. The search reads the all-files list this way.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace heraldo {

class RegularFileReader {
 public:
  RegularFileReader() = default;
  ~RegularFileReader() { close(); }
  RegularFileReader(const RegularFileReader&) = delete;
  RegularFileReader& operator=(const RegularFileReader&) = delete;

  // False when the file cannot be opened or is not a regular file (see
  // problem()).
  bool open(std::string_view boardPath);
  // Bytes read into `into`, 0 at the end of the file, negative at an error.
  std::ptrdiff_t read(char* into, std::size_t room);
  void close();

  // None, CannotOpen or NotRegularFile.
  TextProblem problem() const { return problem_; }
  // Why open() failed (system_error.h); 0 after a successful open.
  int error() const { return error_; }
  // The path given to open(), for messages.
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  TextProblem problem_ = TextProblem::None;
  int error_ = 0;
  std::string path_;
};

}  // namespace heraldo
