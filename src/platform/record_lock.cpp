/*
 * Takes and drops fcntl write locks on a byte range, and waits for one by polling. setLock() makes
 * the single non-blocking system call, tryWriteLock() adds errno, and waitForWriteLock() sorts
 * each refusal into Busy or Failed for the general loop in waitForLock().
 */
#include "platform/record_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <thread>

namespace heraldo {
namespace {

bool setLock(int fd, const LockedRange& range, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(range.start);
  lock.l_len = static_cast<off_t>(range.length);
  // F_OFD_SETLK demands l_pid to be 0, which the empty initialiser above provides.
  const int command = range.owner == LockedRange::Owner::OpenFile ? F_OFD_SETLK : F_SETLK;
  return ::fcntl(fd, command, &lock) == 0;
}

// Refusals that mean another process holds the lock (or a signal came
// between): worth another try.
bool heldByAnother(int error) { return error == EACCES || error == EAGAIN || error == EINTR; }

}  // namespace

bool tryWriteLock(int fd, const LockedRange& range, int& error) {
  if (setLock(fd, range, F_WRLCK)) return true;
  error = errno;
  return false;
}

void unlockRange(int fd, const LockedRange& range) { setLock(fd, range, F_UNLCK); }

LockWait waitForLock(const std::function<LockWait()>& tryOnce, std::chrono::milliseconds patience,
                     std::chrono::milliseconds step) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const LockWait answer = tryOnce();
    if (answer != LockWait::Busy) return answer;
    // Looked at only after a try, so a patience of 0 still makes one attempt. The last sleep may
    // run past the deadline by up to one step.
    if (std::chrono::steady_clock::now() >= deadline) return LockWait::Busy;
    std::this_thread::sleep_for(step);
  }
}

LockWait waitForWriteLock(int fd, const LockedRange& range, std::chrono::milliseconds patience,
                          std::chrono::milliseconds step, int& error) {
  return waitForLock(
      [&] {
        if (tryWriteLock(fd, range, error)) return LockWait::Held;
        // Only a Busy answer is tried again; an EBADF, say, ends the wait at once.
        return heldByAnother(error) ? LockWait::Busy : LockWait::Failed;
      },
      patience, step);
}

}  // namespace heraldo
