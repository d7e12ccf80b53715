#pragma once
// One run at a time per board: an exclusive record lock on a lock file. The
// kernel drops the lock when the last process holding it ends, however it
// ends, so the file itself never needs cleaning up and a stale file never
// blocks a run.
//
// The lock belongs to the open file, not to the process (an open file
// description lock), and the descriptor is inherited by programs the run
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

  // Opens (creating when needed) the file at `boardPath` and takes the write
  // lock on all of it, trying again every few milliseconds until `patience`
  // has passed. Busy: another process held it all that time. Failed: the file
  // could not be opened or locked; error() holds the system's error number.
  Result acquire(std::string_view boardPath, std::chrono::milliseconds patience);
  bool held() const { return fd_ >= 0; }
  int error() const { return error_; }
  // Drops the lock and closes the file.
  void release();

 private:
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace heraldo
