#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/clock.h"
#include "platform/host_path.h"

namespace heraldo {
namespace {

bool writeAll(int fd, const char* p, std::size_t n, int& error) {
  while (n > 0) {
    ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error = put < 0 ? errno : ENOSPC;
      return false;
    }
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool readAll(int fd, std::string& bytes, int& error) {
  bytes.clear();
  char buf[65536];
  std::uint64_t offset = 0;
  for (;;) {
    ssize_t got = ::pread(fd, buf, sizeof buf, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      return false;
    }
    if (got == 0) return true;
    bytes.append(buf, static_cast<std::size_t>(got));
    offset += static_cast<std::uint64_t>(got);
  }
}

// The file system cannot give a file a second name.
bool hardLinksUnsupported(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EXDEV ||
         error == EMLINK || error == ENOSYS;
}

int openUnnamed(const std::string& dir, int& error) {
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
  if (fd < 0) error = errno;
  return fd;
}

int openHiddenTemporary(const std::string& dir, std::string& path, int& error) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::mt19937_64 random(entropySeed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = ".heraldow-";
    for (int i = 0; i < 12; ++i) name += digits[random() % 36];
    path = dir + "/" + name + ".tmp";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) break;
  }
  path.clear();
  return -1;
}

}  // namespace

bool NewFile::open(std::string_view boardDir, int& error, Method method) {
  discard();
  dir_ = hostPath(boardDir);
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  if (dir_.empty()) dir_ = ".";
  error = 0;
  allowCopy_ = method == Method::Automatic || method == Method::CopyExclusive;
  copyOnly_ = method == Method::CopyExclusive;

  if (method == Method::Automatic || method == Method::Unnamed) {
    fd_ = openUnnamed(dir_, error);
    if (fd_ >= 0 || method == Method::Unnamed) return fd_ >= 0;
    // Only a file system without unnamed files sends us to the next method.
    if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) return false;
  }
  fd_ = openHiddenTemporary(dir_, tempPath_, error);
  return fd_ >= 0;
}

bool NewFile::write(const void* data, std::size_t n) {
  int error = 0;
  return fd_ >= 0 && writeAll(fd_, static_cast<const char*>(data), n, error);
}

NewFile::LinkResult NewFile::linkAs(std::string_view name, int& error) {
  error = 0;
  if (fd_ < 0) {
    error = EBADF;
    return LinkResult::Failed;
  }
  std::string target = dir_ + "/" + std::string(name);
  if (copyOnly_) return copyToExclusive(target, error);
  if (::fsync(fd_) != 0) {
    error = errno;
    return LinkResult::Failed;
  }
  int rc;
  if (tempPath_.empty()) {
    std::string self = "/proc/self/fd/" + std::to_string(fd_);
    rc = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
  } else {
    rc = ::link(tempPath_.c_str(), target.c_str());
  }
  if (rc == 0) {
    discard();
    return LinkResult::Linked;
  }
  error = errno;
  if (error == EEXIST) return LinkResult::NameTaken;
  bool noProc = tempPath_.empty() && error == ENOENT && ::access("/proc/self/fd", F_OK) != 0;
  if (allowCopy_ && (hardLinksUnsupported(error) || noProc)) return copyToExclusive(target, error);
  return LinkResult::Failed;
}

NewFile::LinkResult NewFile::copyToExclusive(const std::string& target, int& error) {
  std::string bytes;
  if (!readAll(fd_, bytes, error)) return LinkResult::Failed;
  int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    error = errno;
    return error == EEXIST ? LinkResult::NameTaken : LinkResult::Failed;
  }
  bool ok = writeAll(out, bytes.data(), bytes.size(), error);
  if (ok && ::fsync(out) != 0) {
    error = errno;
    ok = false;
  }
  if (::close(out) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    // The name is ours (created exclusively): never leave a short file under it.
    ::unlink(target.c_str());
    return LinkResult::Failed;
  }
  discard();
  return LinkResult::Linked;
}

void NewFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
}

}  // namespace heraldo
