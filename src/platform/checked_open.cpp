#include "platform/checked_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/entry_kind.h"
#include "platform/interrupted_call.h"
#include "platform/system_error.h"

namespace heraldo {
namespace {

// 0 when a file of this mode is what was wanted, else the error that says
// what it is.
int kindError(unsigned mode, WantedKind wanted) {
  switch (entryKindOfMode(mode)) {
    case EntryKind::Regular:
      return 0;
    case EntryKind::CharacterDevice:
      return wanted == WantedKind::RegularFileOrDevice ? 0 : kErrorIsCharacterDevice;
    case EntryKind::Directory:
      return EISDIR;
    case EntryKind::Fifo:
      return kErrorIsFifo;
    case EntryKind::BlockDevice:
      return kErrorIsBlockDevice;
    case EntryKind::Socket:
      return kErrorIsSocket;
    case EntryKind::Missing:
    case EntryKind::Other:
      break;
  }
  return kErrorIsOtherKind;
}

}  // namespace

int fileKindError(unsigned stMode) { return kindError(stMode, WantedKind::RegularFile); }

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
