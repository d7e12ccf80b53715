/*
 * Keeps scratch bytes in a nameless stdio stream, opened in the directory of a given path. The
 * order is openBeside, write, rewind, then read to the end. Errors gather in one flag that only
 * openBeside clears, so a caller may write many pieces and look once, at the result of rewind.
 */
#include "platform/scratch_file.h"

#include <unistd.h>

#include <string>

#include "platform/host_path.h"
#include "platform/temporary_file.h"

namespace heraldo {
namespace {

// An unnamed file where the file system offers them; else a temporary name,
// removed at once.
int openUnnamedIn(const std::string& dir) {
  int error = 0;
  int fd = openUnnamedFile(dir, 0600, error);
  if (fd >= 0) return fd;
  std::string path;
  fd = createTemporaryFile(dir, 0600, path, error);
  if (fd >= 0) ::unlink(path.c_str());
  return fd;
}

}  // namespace

bool ScratchFile::openBeside(std::string_view boardPath) {
  close();
  failed_ = false;
  int fd = openUnnamedIn(hostDirectoryOf(hostPath(boardPath)));
  if (fd < 0) return false;
  file_ = ::fdopen(fd, "w+b");
  if (!file_) ::close(fd);
  return file_ != nullptr;
}

void ScratchFile::write(std::string_view bytes) {
  if (!file_) {
    failed_ = true;
    return;
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    failed_ = true;
}

bool ScratchFile::rewind() {
  // The C library wants a flush or a seek between writing and reading one stream; the flush also
  // brings out write errors still hidden in the buffer.
  if (!file_ || std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) failed_ = true;
  return !failed_;
}

std::size_t ScratchFile::read(char* data, std::size_t n) {
  if (!file_) return 0;
  std::size_t got = std::fread(data, 1, n, file_);
  if (got < n && std::ferror(file_)) failed_ = true;
  return got;
}

void ScratchFile::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace heraldo
