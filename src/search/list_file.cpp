/*
 * Opens the list through a file descriptor, admits only a regular file and puts problems into the
 * board's error statuses. open() drops any file opened before and records its outcome in problem_,
 * while listStatus() works from the problem it is handed and keeps no state.
 */
#include "search/list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host_path.h"

namespace heraldo {

bool ListFile::open(std::string_view boardPath) {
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
    // Sets fd_ back to -1, so the return below gives false, while problem_ keeps the reason.
    close();
  } else {
    problem_ = TextProblem::None;
  }
  return fd_ >= 0;
}

std::ptrdiff_t ListFile::read(char* into, std::size_t room) {
  if (fd_ < 0) return -1;
  ssize_t got;
  do {
    got = ::read(fd_, into, room);
  } while (got < 0 && errno == EINTR);
  return got;
}

void ListFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

Status listStatus(TextProblem problem, const std::string& path, std::uint64_t linesRead) {
  switch (problem) {
    case TextProblem::None:
    case TextProblem::CannotOpen:
      return Status::ok();
    case TextProblem::NotRegularFile:
      return Status(kErrNotRegularFile, path);
    case TextProblem::LineTooLong:
      return Status(kErrLineTooLong, "Line " + std::to_string(linesRead + 1) + " of " + path);
    case TextProblem::ReadFailed:
      return Status(kErrReadFailed, path);
  }
  return Status::ok();
}

}  // namespace heraldo
