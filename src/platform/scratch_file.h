#pragma once
// A scratch file: bytes written once and read back once, in a directory of
// the caller's choice (so a large one lands on the disk of the file it will
// become part of, not in a small /tmp). It has no name: nothing is left
// behind, whatever ends the process.
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace heraldo {

class ScratchFile {
 public:
  ScratchFile() = default;
  ~ScratchFile() { close(); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Opens an empty scratch file in the directory of `boardPath`.
  bool openBeside(std::string_view boardPath);
  bool isOpen() const { return file_ != nullptr; }
  void write(std::string_view bytes);
  // True once a write or a read failed.
  bool failed() const { return failed_; }
  // Back to the first byte, for reading.
  bool rewind();
  // Up to n bytes from the current position; 0 at the end (or on an error,
  // which failed() then tells).
  std::size_t read(char* data, std::size_t n);
  void close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace heraldo
