#include "platform/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/checked_open.h"
#include "platform/descriptor_io.h"
#include "platform/host_path.h"
#include "platform/record_lock.h"

namespace heraldo {
namespace {

// The base's lock: byte 0, held by the process as the other programs hold it.
constexpr LockedRange kFirstByte{0, 1, LockedRange::Owner::Process};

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
  fd_ = openChecked(path, flags, 0644, WantedKind::RegularFile, error_);
  return fd_ >= 0;
}

bool SharedFile::readAt(std::uint64_t offset, void* data, std::size_t n) {
  return readExactAt(fd_, offset, data, n, error_);
}

bool SharedFile::writeAt(std::uint64_t offset, const void* data, std::size_t n) {
  return writeAllAt(fd_, offset, data, n, error_);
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
  if (waitForWriteLock(fd_, kFirstByte, patience, kStep, error_) != LockWait::Held) return false;
  locked_ = true;
  error_ = 0;
  return true;
}

void SharedFile::unlockFirstByte() {
  if (!locked_) return;
  unlockRange(fd_, kFirstByte);
  locked_ = false;
}

void SharedFile::close() {
  if (fd_ < 0) return;
  unlockFirstByte();
  ::close(fd_);
  fd_ = -1;
}

}  // namespace heraldo
