#include "platform/checked_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/interrupted_call.h"
#include "platform/system_error.h"

namespace heraldo {
namespace {

// 0 when a file of this mode is what was wanted, else the error that says
// what it is.
int kindError(mode_t mode, WantedKind wanted) {
  if (S_ISREG(mode)) return 0;
  if (S_ISCHR(mode)) return wanted == WantedKind::RegularFileOrDevice ? 0 : kErrorIsCharacterDevice;
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISFIFO(mode)) return kErrorIsFifo;
  if (S_ISBLK(mode)) return kErrorIsBlockDevice;
  if (S_ISSOCK(mode)) return kErrorIsSocket;
  return kErrorIsOtherKind;
}

}  // namespace

int fileKindError(unsigned stMode) { return kindError(static_cast<mode_t>(stMode), WantedKind::RegularFile); }

int openChecked(const std::string& path, int flags, unsigned mode, WantedKind wanted, int& error) {
  const int fd = retryInterrupted(
      [&] { return ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY, static_cast<mode_t>(mode)); });
  struct stat st;
  if (fd < 0) {
    error = errno;
    // A FIFO without a reader (ENXIO), a socket (ENXIO), a directory opened
    // for writing: what the path is says more than the refusal.
    if (error != ENOENT && error != ENOTDIR && ::stat(path.c_str(), &st) == 0) {
      if (const int kind = kindError(st.st_mode, wanted)) error = kind;
    }
    return -1;
  }
  if (::fstat(fd, &st) != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  if (const int kind = kindError(st.st_mode, wanted)) {
    error = kind;
    ::close(fd);
    return -1;
  }
  if ((flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
    ::close(fd);
    return -1;
  }
  error = 0;
  return fd;
}

}  // namespace heraldo
