#pragma once
// A file that other programs read and change while we hold it open: the
// data and index files of a Squish base. Bytes are reached by offset through
// one descriptor, changes can be made durable, and the base's lock (the
// first byte of the file, as board software on every host takes it) can be
// held.
//
// Record locks belong to the process and vanish when the process closes ANY
// descriptor of the file: while a lock is held, the same file must not be
// opened and closed a second time.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/system_error.h"  // errorText, for the readers of lastError()

namespace heraldo {

class SharedFile {
 public:
  enum class Mode {
    Read,             // existing file, reading only
    ReadWrite,        // existing file, reading and writing
    CreateExclusive,  // new file for reading and writing; fails when the name exists
  };

  SharedFile() = default;
  ~SharedFile() { close(); }
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;
  SharedFile(SharedFile&& other) noexcept;
  SharedFile& operator=(SharedFile&& other) noexcept;

  // Opens only a regular file, never waiting (see checked_open.h); false
  // with lastError() set otherwise.
  bool open(std::string_view boardPath, Mode mode);
  bool isOpen() const { return fd_ >= 0; }

  // Exactly n bytes at offset; false on a short read or an error.
  bool readAt(std::uint64_t offset, void* data, std::size_t n);
  // All n bytes at offset (the file grows as needed); false on any loss.
  bool writeAt(std::uint64_t offset, const void* data, std::size_t n);
  // False when the size cannot be had.
  bool size(std::uint64_t& bytes);
  // Returns once everything written so far is on the disk.
  bool sync();

  // Takes the write lock on byte 0 (length 1), trying again every few
  // milliseconds until `patience` has passed. Needs the file open for writing.
  bool lockFirstByte(std::chrono::milliseconds patience);
  void unlockFirstByte();

  // Releases the lock, closes the descriptor.
  void close();
  // The system's error number of the last failed call (0 when none).
  int lastError() const { return error_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
  int error_ = 0;
};

}  // namespace heraldo
