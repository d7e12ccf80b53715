#pragma once
// A file written whole: its bytes go to a temporary name in the same
// directory and replace the file of the final name only when complete and
// durable. Readers see the old file or the new one, never a part; a run that
// fails or is killed leaves the old file as it was.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace heraldo {

class WholeFile {
 public:
  WholeFile() = default;
  ~WholeFile() { discard(); }
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // Creates the temporary file beside `boardPath` (exclusively, under a
  // fresh name). False when it cannot be made.
  bool open(std::string_view boardPath);
  bool isOpen() const { return file_ != nullptr; }
  // Appends bytes; a lost write is remembered and fails commit().
  void write(std::string_view bytes);
  bool failed() const { return failed_; }
  // Flushes, syncs and renames over the final name. False (and the final
  // name untouched) when any byte was lost.
  bool commit();
  // Drops the temporary file; the final name stays as it was.
  void discard();

 private:
  std::FILE* file_ = nullptr;
  std::string tempPath_;
  std::string finalPath_;
  bool failed_ = false;
};

}  // namespace heraldo
