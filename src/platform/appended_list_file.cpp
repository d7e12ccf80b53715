#include "platform/appended_list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

#include "platform/host_path.h"

namespace heraldo {
namespace {

bool lockWhole(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however far it grows
  return ::fcntl(fd, F_SETLK, &lock) == 0;
}

}  // namespace

bool AppendedListFile::open(std::string_view boardPath, std::chrono::milliseconds patience) {
  close();
  std::string path = hostPath(boardPath);
  fd_ = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error_ = errno;
    return false;
  }
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = EISDIR;
    close();
    return false;
  }
  constexpr auto kStep = std::chrono::milliseconds(10);
  auto deadline = std::chrono::steady_clock::now() + patience;
  while (!lockWhole(fd_, F_WRLCK)) {
    error_ = errno;
    if ((error_ != EACCES && error_ != EAGAIN && error_ != EINTR) ||
        std::chrono::steady_clock::now() >= deadline) {
      close();
      return false;
    }
    std::this_thread::sleep_for(kStep);
  }
  error_ = 0;
  return true;
}

bool AppendedListFile::readAll(std::string& contents) {
  contents.clear();
  char buf[65536];
  off_t offset = 0;
  for (;;) {
    ssize_t got = ::pread(fd_, buf, sizeof buf, offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error_ = errno;
      return false;
    }
    if (got == 0) return true;
    contents.append(buf, static_cast<std::size_t>(got));
    offset += got;
  }
}

bool AppendedListFile::append(std::string_view bytes) {
  // One write: with O_APPEND it lands whole at the end. Should the system
  // write only part, the rest follows, still under the lock.
  while (!bytes.empty()) {
    ssize_t put = ::write(fd_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error_ = put < 0 ? errno : ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

bool AppendedListFile::sync() {
  if (::fdatasync(fd_) == 0) return true;
  error_ = errno;
  return false;
}

void AppendedListFile::close() {
  if (fd_ < 0) return;
  lockWhole(fd_, F_UNLCK);
  ::close(fd_);
  fd_ = -1;
}

bool touchFlagFile(std::string_view boardPath, int& error) {
  std::string path = hostPath(boardPath);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno;
    return false;
  }
  bool ok = ::futimens(fd, nullptr) == 0;
  error = ok ? 0 : errno;
  ::close(fd);
  return ok;
}

}  // namespace heraldo
