#pragma once
// A file written whole: its new contents go to a temporary file beside it,
// which on commit is made durable and renamed over the old name. Until then
// (and when anything fails) the old file stays whole; a link planted at the
// name is replaced, never followed.
#include <cstddef>
#include <string>
#include <string_view>

namespace heraldo {

class ReplacedFile {
 public:
  ReplacedFile() = default;
  ~ReplacedFile() { discard(); }
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Starts new contents for the file at `boardPath` (letter case resolved as
  // for every board path: a file differing only in case is the one
  // replaced). False when no temporary file could be made beside it or the
  // name is neither a regular file nor a link (a directory, a FIFO...);
  // error() then holds the system's error number or what the name is
  // (system_error.h).
  bool open(std::string_view boardPath);
  bool isOpen() const { return fd_ >= 0; }

  // Bytes as given.
  void write(const void* data, std::size_t n);
  // Text: each '\n' becomes CR LF.
  void writeText(std::string_view text);
  void writeLine(std::string_view text) {
    writeText(text);
    writeText("\n");
  }

  // True once a write failed; commit() then refuses.
  bool failed() const { return error_ != 0; }
  // The first error number met (0: none).
  int error() const { return error_; }

  // When the directory's new entry is made durable: at once, or by the
  // caller's syncDirectory() after a whole series of files (init's
  // snapshots), which saves a sync per file.
  enum class DirectorySync { Now, ByCaller };
  // Flushes, syncs, renames over the target and syncs the directory. False
  // when anything failed: the temporary file is removed and the target is
  // left as it was. The object is done either way.
  bool commit(DirectorySync directorySync = DirectorySync::Now);
  // Drops the new contents; the target is left as it was.
  void discard();

  // The host path being replaced (after case resolution).
  const std::string& targetPath() const { return target_; }

 private:
  bool flushBuffer();
  void fail(int error);

  std::string target_;
  std::string dir_;
  std::string tempPath_;
  std::string buffer_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace heraldo
