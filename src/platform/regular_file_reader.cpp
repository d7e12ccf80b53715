/*
 * Opens a board path as a regular file and hands out its bytes through plain read() calls. open()
 * sorts a failure into wrong kind or cannot open, and read() works only between a successful
 * open() and close().
 */
#include "platform/regular_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/checked_open.h"
#include "platform/host_path.h"
#include "platform/interrupted_call.h"
#include "platform/system_error.h"

namespace heraldo {

bool RegularFileReader::open(std::string_view boardPath) {
  close();
  path_ = std::string(boardPath);
  // Opened without waiting, and looked at before anything is read.
  fd_ = openChecked(hostPath(boardPath), O_RDONLY | O_CLOEXEC, 0, WantedKind::RegularFile, error_);
  if (fd_ >= 0) {
    problem_ = TextProblem::None;
  } else {
    problem_ = isWrongKindError(error_) ? TextProblem::NotRegularFile : TextProblem::CannotOpen;
  }
  return fd_ >= 0;
}

std::ptrdiff_t RegularFileReader::read(char* into, std::size_t room) {
  if (fd_ < 0) return -1;
  return retryInterrupted([&] { return ::read(fd_, into, room); });
}

void RegularFileReader::close() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the object closed, so that the destructor or the next open() does not close a number
  // since given to another file.
  fd_ = -1;
}

}  // namespace heraldo
