#pragma once
// One run at a time per board: an exclusive flock on the directory of the
// lock file, and an exclusive record lock on the lock file itself. The
// kernel drops both when the last process holding them ends, however it
// ends, so the file itself never needs cleaning up and a stale file never
// blocks a run.
//
// The directory lock is the one that counts: a cleanup that deletes or
// replaces the lock file while a run holds it would let the next run lock a
// new file at once, but the directory stays the same. The file's lock is
// kept for programs that look at the file.
//
// Both locks belong to the open file, not to the process (an open file
// description lock), and the descriptors are inherited by programs the run
// starts: a heraldow still storing messages after its heraldo was killed
// keeps the board locked until it is done, so the next run never reads a
// message area that is still being written.
#include <chrono>
#include <string_view>

namespace heraldo {

class RunLock {
 public:
  enum class Result { Held, Busy, Failed };

  RunLock() = default;
  ~RunLock() { release(); }
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  // Opens (creating when needed) the file at `boardPath`, locks its
  // directory and takes the write lock on all of the file, trying again
  // every few milliseconds until `patience` has passed. Busy: another process held it all that time. Failed: the file
  // could not be opened or locked; error() holds the system's error number.
  Result acquire(std::string_view boardPath, std::chrono::milliseconds patience);
  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }
  // Drops the locks and closes the file and its directory.
  void release();

 private:
  static Result lockFile(int fd, std::chrono::milliseconds patience, int& error);

  int fd_ = -1;
  int dirFd_ = -1;
  int error_ = 0;
};

}  // namespace heraldo
