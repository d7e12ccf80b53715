#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/host_path.h"

namespace heraldo {
namespace {

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// An unnamed file where the file system offers them; else a fresh name,
// created exclusively and removed at once.
int openUnnamedIn(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string pattern = dir + "/.scratch.XXXXXX";
  fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());
  return fd;
}

}  // namespace

bool ScratchFile::openBeside(std::string_view boardPath) {
  close();
  failed_ = false;
  int fd = openUnnamedIn(directoryOf(hostPath(boardPath)));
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
