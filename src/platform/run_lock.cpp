#include "platform/run_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host_path.h"
#include "platform/interrupted_call.h"
#include "platform/record_lock.h"

namespace heraldo {

RunLock::Result RunLock::acquire(std::string_view boardPath, std::chrono::milliseconds patience) {
  release();
  error_ = 0;
  const std::string path = hostPath(boardPath);
  // No O_CLOEXEC: heraldow inherits the descriptor and with it the lock.
  const int fd = retryInterrupted([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0644); });
  if (fd < 0) {
    error_ = errno;
    return Result::Failed;
  }
  // The whole file, however long; the lock of the open file, so that
  // heraldow's inherited descriptor keeps it.
  const LockedRange whole{0, 0, LockedRange::Owner::OpenFile};
  int error = 0;
  switch (waitForWriteLock(fd, whole, patience, std::chrono::milliseconds(20), error)) {
    case LockWait::Held:
      fd_ = fd;
      return Result::Held;
    case LockWait::Busy:
      ::close(fd);
      return Result::Busy;
    case LockWait::Failed:
      break;
  }
  ::close(fd);
  error_ = error;
  return Result::Failed;
}

void RunLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor drops the lock
  fd_ = -1;
}

}  // namespace heraldo
