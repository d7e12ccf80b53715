/*
 * Turns a board path into a host path, opens it through openChecked and wraps the descriptor in a
 * stdio stream, which owns it from then on. Writes go to the stream's buffer, so a true result
 * from write() is not yet proof that the bytes reached the file; a failure sets a flag that lasts
 * until the next open(), and sync() or close() gives the final answer. The functions at the end
 * work on paths and need no handle.
 */
#include "platform/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/case_lookup.h"
#include "platform/checked_open.h"
#include "platform/host_path.h"

namespace heraldo {
namespace {

constexpr unsigned kNewFileMode = 0644;

}  // namespace

bool BinaryFile::open(std::string_view boardPath, Mode mode) {
  // The result for a file still open is dropped here and its failure flag cleared, so a caller who
  // needs it calls close() first.
  close();
  failed_ = false;
  error_ = 0;
  const std::string path = hostPath(boardPath);
  int fd = -1;
  bool created = false;
  switch (mode) {
    case Mode::Read:
      fd = openChecked(path, O_RDONLY | O_CLOEXEC, 0, WantedKind::RegularFile, error_);
      break;
    case Mode::CreateTruncate:
      fd = openChecked(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode, WantedKind::RegularFile,
                       error_);
      created = true;
      break;
    case Mode::ReadWriteCreate:
      // Tried without O_CREAT first, so that a file already there is not noted as created; errors
      // other than ENOENT end the attempt.
      fd = openChecked(path, O_RDWR | O_CLOEXEC, 0, WantedKind::RegularFile, error_);
      if (fd < 0 && error_ == ENOENT) {
        fd = openChecked(path, O_RDWR | O_CREAT | O_CLOEXEC, kNewFileMode, WantedKind::RegularFile, error_);
        created = true;
      }
      break;
    case Mode::CreateExclusive:
      fd = openChecked(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode, WantedKind::RegularFile,
                       error_);
      created = true;
      break;
  }
  if (fd < 0) return false;
  // Indexed by the value of Mode, so the order must follow the enum: CreateExclusive is 3 and
  // gives "w+b". fdopen truncates nothing; only O_TRUNC above empties a file.
  static constexpr const char* kStdioModes[] = {"rb", "wb", "r+b", "w+b"};
  file_ = ::fdopen(fd, kStdioModes[static_cast<int>(mode)]);
  if (!file_) {
    // Saved before close(), which may change errno.
    error_ = errno;
    ::close(fd);
    return false;
  }
  if (created) noteCreated(path);
  return true;
}

std::size_t BinaryFile::read(void* data, std::size_t n) {
  if (!file_ || n == 0) return 0;
  return std::fread(data, 1, n, file_);
}

bool BinaryFile::readFailed() const { return file_ && std::ferror(file_) != 0; }

bool BinaryFile::write(const void* data, std::size_t n) {
  if (!file_) return false;
  if (n > 0 && std::fwrite(data, 1, n, file_) != n) failed_ = true;
  return !failed_;
}

bool BinaryFile::seek(std::uint64_t offset) {
  return file_ && ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
}

std::uint64_t BinaryFile::size() {
  if (!file_) return 0;
  // Bytes still in the buffer are unknown to fstat: after 10 bytes written to a new file it could
  // report 0.
  std::fflush(file_);
  struct stat st;
  if (::fstat(::fileno(file_), &st) != 0) return 0;
  return static_cast<std::uint64_t>(st.st_size);
}

bool BinaryFile::sync() {
  if (!file_) return !failed_;
  if (std::fflush(file_) != 0 || std::ferror(file_) || ::fsync(::fileno(file_)) != 0) failed_ = true;
  return !failed_;
}

bool BinaryFile::close() {
  if (!file_) return !failed_;
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  // The stream is gone even when fclose fails, so a second close() only repeats the result.
  file_ = nullptr;
  return !failed_;
}

bool removeFile(std::string_view boardPath) { return ::unlink(hostPath(boardPath).c_str()) == 0; }

bool renameFile(std::string_view boardPath, std::string_view newBoardPath) {
  return ::rename(hostPath(boardPath).c_str(), hostPath(newBoardPath).c_str()) == 0;
}

bool fileExists(std::string_view boardPath) {
  struct stat st;
  return ::stat(hostPath(boardPath).c_str(), &st) == 0;
}

}  // namespace heraldo
