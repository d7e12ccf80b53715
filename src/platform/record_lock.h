#pragma once
// fcntl record locks as the board's programs take them, and the wait for
// one: a lock another process holds is tried again in short steps until the
// caller's patience has run out.
#include <chrono>
#include <cstdint>
#include <functional>

namespace heraldo {

struct LockedRange {
  // Whose lock it is: the process's (dropped when it closes any descriptor
  // of the file) or the open file's (kept by every process that inherits
  // the descriptor).
  enum class Owner { Process, OpenFile };

  std::uint64_t start = 0;
  std::uint64_t length = 0;  // 0: to the end of the file, however far it grows
  Owner owner = Owner::Process;
};

// Takes the write lock on the range at once; false with `error` set when it
// cannot be had now.
bool tryWriteLock(int fd, const LockedRange& range, int& error);
// Drops the lock on the range.
void unlockRange(int fd, const LockedRange& range);

enum class LockWait {
  Held,    // the lock is ours
  Busy,    // another process held it all the time; `error` says how it was refused
  Failed,  // the lock cannot be taken at all; `error` holds the system's error number
};

// The one wait for a lock of any kind: `tryOnce` is called, again every
// `step` while it answers Busy, until `patience` has passed.
LockWait waitForLock(const std::function<LockWait()>& tryOnce, std::chrono::milliseconds patience,
                     std::chrono::milliseconds step);

// Tries to take the write lock, again every `step`, until `patience` has
// passed.
LockWait waitForWriteLock(int fd, const LockedRange& range, std::chrono::milliseconds patience,
                          std::chrono::milliseconds step, int& error);

}  // namespace heraldo
