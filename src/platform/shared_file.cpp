#include "platform/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/host_path.h"

namespace heraldo {
namespace {

bool setFirstByteLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 1;
  return ::fcntl(fd, F_SETLK, &lock) == 0;
}

}  // namespace

SharedFile::SharedFile(SharedFile&& other) noexcept
    : fd_(other.fd_), locked_(other.locked_), error_(other.error_) {
  other.fd_ = -1;
  other.locked_ = false;
}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    locked_ = other.locked_;
    error_ = other.error_;
    other.fd_ = -1;
    other.locked_ = false;
  }
  return *this;
}

bool SharedFile::open(std::string_view boardPath, Mode mode) {
  close();
  std::string path = hostPath(boardPath);
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read:
      flags |= O_RDONLY;
      break;
    case Mode::ReadWrite:
      flags |= O_RDWR;
      break;
    case Mode::CreateExclusive:
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  fd_ = ::open(path.c_str(), flags, 0644);
  error_ = fd_ < 0 ? errno : 0;
  if (fd_ >= 0) {
    struct stat st;
    if (::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      error_ = EISDIR;
    }
  }
  return fd_ >= 0;
}

bool SharedFile::readAt(std::uint64_t offset, void* data, std::size_t n) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t got = ::pread(fd_, p, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error_ = got < 0 ? errno : 0;
      return false;
    }
    p += got;
    n -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

bool SharedFile::writeAt(std::uint64_t offset, const void* data, std::size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t put = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error_ = put < 0 ? errno : ENOSPC;
      return false;
    }
    p += put;
    n -= static_cast<std::size_t>(put);
    offset += static_cast<std::uint64_t>(put);
  }
  return true;
}

bool SharedFile::size(std::uint64_t& bytes) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    error_ = errno;
    return false;
  }
  bytes = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool SharedFile::sync() {
  if (::fdatasync(fd_) == 0) return true;
  error_ = errno;
  return false;
}

bool SharedFile::lockFirstByte(std::chrono::milliseconds patience) {
  // Short steps rather than the traditional second: other writers hold the
  // lock for milliseconds at a time, and a waiter that looks only once a
  // second can miss every gap between them.
  constexpr auto kStep = std::chrono::milliseconds(10);
  auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (setFirstByteLock(fd_, F_WRLCK)) {
      locked_ = true;
      error_ = 0;
      return true;
    }
    error_ = errno;
    if (error_ != EACCES && error_ != EAGAIN && error_ != EINTR) return false;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kStep);
  }
}

void SharedFile::unlockFirstByte() {
  if (!locked_) return;
  setFirstByteLock(fd_, F_UNLCK);
  locked_ = false;
}

void SharedFile::close() {
  if (fd_ < 0) return;
  unlockFirstByte();
  ::close(fd_);
  fd_ = -1;
}

std::string_view errorText(int error) {
  if (error == 0) return "unknown error";
  return std::strerror(error);
}

}  // namespace heraldo
