#include "platform/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/checked_open.h"
#include "platform/host_path.h"
#include "platform/interrupted_call.h"
#include "platform/record_lock.h"

namespace heraldo {
namespace {

constexpr std::chrono::milliseconds kStep(20);

// File systems that only emulate flock (NFS, SMB) refuse it on a directory,
// which cannot be open for writing: there the lock file is the only lock.
bool directoryLockUnsupported(int error) {
  return error == EBADF || error == ENOLCK || error == EOPNOTSUPP || error == EINVAL;
}

enum class DirectoryLock { Held, Busy, Unsupported, Failed };

DirectoryLock waitForDirectoryLock(int fd, std::chrono::milliseconds patience, int& error) {
  bool unsupported = false;
  const LockWait wait = waitForLock(
      [&] {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return LockWait::Held;
        error = errno;
        if (directoryLockUnsupported(error)) {
          unsupported = true;
          return LockWait::Held;
        }
        return error == EWOULDBLOCK || error == EINTR ? LockWait::Busy : LockWait::Failed;
      },
      patience, kStep);
  if (unsupported) return DirectoryLock::Unsupported;
  switch (wait) {
    case LockWait::Held:
      return DirectoryLock::Held;
    case LockWait::Busy:
      return DirectoryLock::Busy;
    case LockWait::Failed:
      break;
  }
  return DirectoryLock::Failed;
}

std::chrono::milliseconds remainingUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? left : std::chrono::milliseconds(0);
}

}  // namespace

RunLock::Result RunLock::acquire(std::string_view boardPath, std::chrono::milliseconds patience) {
  release();
  error_ = 0;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  const std::string path = hostPath(boardPath);
  // No O_CLOEXEC on either descriptor: heraldow inherits them and with them
  // the locks.
  const int fd = openChecked(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0644, WantedKind::RegularFile, error_);
  if (fd < 0) return Result::Failed;
  const std::string dir = hostDirectoryOf(path);
  const int dirFd = retryInterrupted([&] { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); });
  int error = errno;
  Result result = Result::Failed;
  if (dirFd >= 0) {
    switch (waitForDirectoryLock(dirFd, remainingUntil(deadline), error)) {
      case DirectoryLock::Held:
      case DirectoryLock::Unsupported:
        result = lockFile(fd, remainingUntil(deadline), error);
        break;
      case DirectoryLock::Busy:
        result = Result::Busy;
        break;
      case DirectoryLock::Failed:
        break;
    }
  }
  if (result == Result::Held) {
    fd_ = fd;
    dirFd_ = dirFd;
    return result;
  }
  ::close(fd);
  if (dirFd >= 0) ::close(dirFd);
  if (result == Result::Failed) error_ = error;
  return result;
}

RunLock::Result RunLock::lockFile(int fd, std::chrono::milliseconds patience, int& error) {
  // The whole file, however long; the lock of the open file, so that
  // heraldow's inherited descriptor keeps it.
  const LockedRange whole{0, 0, LockedRange::Owner::OpenFile};
  switch (waitForWriteLock(fd, whole, patience, kStep, error)) {
    case LockWait::Held:
      return Result::Held;
    case LockWait::Busy:
      return Result::Busy;
    case LockWait::Failed:
      break;
  }
  return Result::Failed;
}

void RunLock::release() {
  // Closing a descriptor drops its lock.
  if (fd_ >= 0) ::close(fd_);
  if (dirFd_ >= 0) ::close(dirFd_);
  fd_ = -1;
  dirFd_ = -1;
}

}  // namespace heraldo
