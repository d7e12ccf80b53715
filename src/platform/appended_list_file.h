#pragma once
// A text file that several programs share by appending lines to it and that
// another program empties when it has dealt with them: a tosser's list of
// areas to scan. It is opened for reading and appending (created when
// missing, never truncated, never removed) and held under an fcntl write
// lock on the whole file, the lock that such programs take, so that two
// writers never interleave and a reader sees whole lines.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace heraldo {

class AppendedListFile {
 public:
  AppendedListFile() = default;
  ~AppendedListFile() { close(); }
  AppendedListFile(const AppendedListFile&) = delete;
  AppendedListFile& operator=(const AppendedListFile&) = delete;

  // Opens (creating an empty file when there is none) and takes the lock,
  // trying again until `patience` has passed. False with lastError() set;
  // anything but a regular file is refused unopened (system_error.h).
  bool open(std::string_view boardPath, std::chrono::milliseconds patience);
  // The whole present contents.
  bool readAll(std::string& contents);
  // The contents block by block from the start, for a list too long to hold:
  // each call gives the next bytes, 0 at the end, negative at an error
  // (lastError()).
  std::ptrdiff_t readNext(char* into, std::size_t room);
  // Adds the bytes at the end of the file in one write; false on any loss.
  bool append(std::string_view bytes);
  // Returns once the appended bytes are on the disk.
  bool sync();
  // Cuts the file back to `size` bytes: takes back an append that failed
  // part-way, so that no half line stays behind. Keeps lastError().
  bool cutBackTo(std::uint64_t size);
  // Releases the lock and closes the file.
  void close();
  int lastError() const { return error_; }

 private:
  int fd_ = -1;
  int error_ = 0;
  std::uint64_t readAt_ = 0;  // where readNext goes on
};

// Creates the file empty, or sets its modification time to now when it
// exists (a flag file that other programs watch). False with `error` set,
// also when the name is not a regular file.
bool touchFlagFile(std::string_view boardPath, int& error);

}  // namespace heraldo
