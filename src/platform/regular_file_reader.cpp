#include "platform/regular_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/host_path.h"
#include "platform/interrupted_call.h"

namespace heraldo {

bool RegularFileReader::open(std::string_view boardPath) {
  close();
  path_ = std::string(boardPath);
  // Opened without waiting, and looked at before anything is read; reading
  // a regular file never waits, so O_NONBLOCK may stay.
  fd_ = ::open(hostPath(boardPath).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd_ < 0) {
    problem_ = TextProblem::CannotOpen;
  } else if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem_ = TextProblem::NotRegularFile;
    close();
  } else {
    problem_ = TextProblem::None;
  }
  return fd_ >= 0;
}

std::ptrdiff_t RegularFileReader::read(char* into, std::size_t room) {
  if (fd_ < 0) return -1;
  return retryInterrupted([&] { return ::read(fd_, into, room); });
}

void RegularFileReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace heraldo
