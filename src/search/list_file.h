#pragma once
// The all-files list file as the search opens and reads it: a regular file
// only (a directory, device or pipe in its place is refused unread, and a
// pipe is never waited on), read in whatever blocks ListText asks for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/errors.h"
#include "platform/text_file.h"

namespace heraldo {

class ListFile {
 public:
  ListFile() = default;
  ~ListFile() { close(); }
  ListFile(const ListFile&) = delete;
  ListFile& operator=(const ListFile&) = delete;

  // False when the file cannot be opened or is not a regular file (see
  // problem()).
  bool open(std::string_view boardPath);
  // Bytes read into `into`, 0 at the end of the file, negative at an error.
  std::ptrdiff_t read(char* into, std::size_t room);
  void close();

  // None, CannotOpen or NotRegularFile.
  TextProblem problem() const { return problem_; }
  // The path given to open(), for messages.
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  TextProblem problem_ = TextProblem::None;
  std::string path_;
};

// A problem met with the list as the failure it is for every text input of
// the board (ok for none, and for a file that merely cannot be opened);
// `linesRead` counts the lines read before it.
Status listStatus(TextProblem problem, const std::string& path, std::uint64_t linesRead);

}  // namespace heraldo
