#include "platform/run_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/host_path.h"

namespace heraldo {
namespace {

bool tryLockWhole(int fd, int& error) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole file, however long
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  error = errno;
  return false;
}

}  // namespace

RunLock::Result RunLock::acquire(std::string_view boardPath, std::chrono::milliseconds patience) {
  release();
  error_ = 0;
  const std::string path = hostPath(boardPath);
  int fd;
  do {
    // No O_CLOEXEC: heraldow inherits the descriptor and with it the lock.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error_ = errno;
    return Result::Failed;
  }
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    int error = 0;
    if (tryLockWhole(fd, error)) {
      fd_ = fd;
      return Result::Held;
    }
    if (error != EACCES && error != EAGAIN && error != EINTR) {
      ::close(fd);
      error_ = error;
      return Result::Failed;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return Result::Busy;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void RunLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the descriptor drops the lock
  fd_ = -1;
}

}  // namespace heraldo
