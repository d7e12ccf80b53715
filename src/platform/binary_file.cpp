#include "platform/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/case_lookup.h"
#include "platform/host_path.h"

namespace heraldo {
namespace {

std::FILE* openExclusive(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "w+b");
  if (!f) ::close(fd);
  return f;
}

}  // namespace

bool BinaryFile::open(std::string_view boardPath, Mode mode) {
  close();
  failed_ = false;
  std::string path = hostPath(boardPath);
  switch (mode) {
    case Mode::Read:
      file_ = std::fopen(path.c_str(), "rb");
      break;
    case Mode::CreateTruncate:
      file_ = std::fopen(path.c_str(), "wb");
      if (file_) noteCreated(path);
      break;
    case Mode::ReadWriteCreate:
      file_ = std::fopen(path.c_str(), "r+b");
      if (!file_ && errno == ENOENT && (file_ = std::fopen(path.c_str(), "w+b"))) noteCreated(path);
      break;
    case Mode::CreateExclusive:
      file_ = openExclusive(path);
      if (file_) noteCreated(path);
      break;
  }
  return file_ != nullptr;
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
