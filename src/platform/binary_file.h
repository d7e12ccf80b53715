#pragma once
// A binary file owned by one handle; closed (and so flushed) when the handle
// goes, and by the C library at a fatal exit.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace heraldo {

class BinaryFile {
 public:
  enum class Mode {
    Read,             // existing file, reading only
    CreateTruncate,   // create or empty, writing
    ReadWriteCreate,  // existing file for reading and writing, created empty when missing
    CreateExclusive,  // create; fails when the name exists
  };

  BinaryFile() = default;
  ~BinaryFile() { close(); }
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  BinaryFile(BinaryFile&& other) noexcept : file_(other.file_), failed_(other.failed_), error_(other.error_) {
    other.file_ = nullptr;
  }

  // Opens only a regular file, never waiting (see checked_open.h). False
  // with error() set when the file cannot be opened or is of another kind.
  bool open(std::string_view boardPath, Mode mode);
  bool isOpen() const { return file_ != nullptr; }
  // Why the last open() failed: the system's error number, or what the
  // path is (system_error.h).
  int error() const { return error_; }

  // Reads up to n bytes; returns how many were read.
  std::size_t read(void* data, std::size_t n);
  bool write(const void* data, std::size_t n);
  bool seek(std::uint64_t offset);
  std::uint64_t size();
  bool failed() const { return failed_; }
  // True once a read met an error rather than the end of the file.
  bool readFailed() const;
  // Flushes and makes what was written durable; false when anything was lost.
  bool sync();
  // Flushes and closes; false when anything written was lost.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  int error_ = 0;
};

bool removeFile(std::string_view boardPath);
// Gives a file another name in the same directory; an existing file of
// that name is replaced.
bool renameFile(std::string_view boardPath, std::string_view newBoardPath);
bool fileExists(std::string_view boardPath);

}  // namespace heraldo
