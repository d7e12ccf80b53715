#include "platform/appended_list_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/checked_open.h"
#include "platform/descriptor_io.h"
#include "platform/host_path.h"
#include "platform/interrupted_call.h"
#include "platform/record_lock.h"

namespace heraldo {
namespace {

// The whole file, to its end however far it grows, locked by the process as
// the other programs lock it.
constexpr LockedRange kWholeFile{0, 0, LockedRange::Owner::Process};

}  // namespace

bool AppendedListFile::open(std::string_view boardPath, std::chrono::milliseconds patience) {
  close();
  std::string path = hostPath(boardPath);
  fd_ = openChecked(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644, WantedKind::RegularFile, error_);
  if (fd_ < 0) return false;
  constexpr auto kStep = std::chrono::milliseconds(10);
  if (waitForWriteLock(fd_, kWholeFile, patience, kStep, error_) != LockWait::Held) {
    close();
    return false;
  }
  error_ = 0;
  readAt_ = 0;
  return true;
}

bool AppendedListFile::readAll(std::string& contents) { return readWhole(fd_, contents, error_); }

std::ptrdiff_t AppendedListFile::readNext(char* into, std::size_t room) {
  // By offset: the appends that follow do not move where reading goes on.
  const ssize_t got =
      retryInterrupted([&] { return ::pread(fd_, into, room, static_cast<off_t>(readAt_)); });
  if (got < 0) {
    error_ = errno;
    return -1;
  }
  readAt_ += static_cast<std::uint64_t>(got);
  return got;
}

bool AppendedListFile::append(std::string_view bytes) {
  // One write: with O_APPEND it lands whole at the end. Should the system
  // write only part, the rest follows, still under the lock.
  return writeAll(fd_, bytes.data(), bytes.size(), error_);
}

bool AppendedListFile::cutBackTo(std::uint64_t size) {
  return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 && ::fdatasync(fd_) == 0;
}

bool AppendedListFile::sync() {
  if (::fdatasync(fd_) == 0) return true;
  error_ = errno;
  return false;
}

void AppendedListFile::close() {
  if (fd_ < 0) return;
  unlockRange(fd_, kWholeFile);
  ::close(fd_);
  fd_ = -1;
}

bool touchFlagFile(std::string_view boardPath, int& error) {
  std::string path = hostPath(boardPath);
  int fd = openChecked(path, O_WRONLY | O_CREAT | O_CLOEXEC, 0644, WantedKind::RegularFile, error);
  if (fd < 0) return false;
  bool ok = ::futimens(fd, nullptr) == 0;
  error = ok ? 0 : errno;
  ::close(fd);
  return ok;
}

}  // namespace heraldo
