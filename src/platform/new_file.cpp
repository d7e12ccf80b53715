/*
 * Collects bytes in a file without a final name and gives it that name once they are synced. The
 * order is open, write, linkAs; after NameTaken the file stays open for another try. open records
 * in two flags whether linkAs may copy, or must, in place of linking. discard closes the
 * descriptor and removes the temporary name, after success as well as on giving up.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/descriptor_io.h"
#include "platform/host_path.h"
#include "platform/temporary_file.h"

namespace heraldo {
namespace {

// The file system cannot give a file a second name.
bool hardLinksUnsupported(int error) {
  return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EXDEV ||
         error == EMLINK || error == ENOSYS;
}

}  // namespace

bool NewFile::open(std::string_view boardDir, int& error, Method method) {
  discard();
  dir_ = hostPath(boardDir);
  while (dir_.size() > 1 && dir_.back() == '/') dir_.pop_back();
  if (dir_.empty()) dir_ = ".";
  error = 0;
  // With Unnamed or HiddenTemporary, a link that fails is reported and not turned into a copy.
  allowCopy_ = method == Method::Automatic || method == Method::CopyExclusive;
  copyOnly_ = method == Method::CopyExclusive;

  if (method == Method::Automatic || method == Method::Unnamed) {
    fd_ = openUnnamedFile(dir_, 0644, error);
    if (fd_ >= 0 || method == Method::Unnamed) return fd_ >= 0;
    // Only a file system without unnamed files sends us to the next method.
    if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL) return false;
  }
  fd_ = createTemporaryFile(dir_, 0644, tempPath_, error);
  return fd_ >= 0;
}

bool NewFile::write(const void* data, std::size_t n) {
  int error = 0;
  return fd_ >= 0 && writeAll(fd_, data, n, error);
}

NewFile::LinkResult NewFile::linkAs(std::string_view name, int& error) {
  error = 0;
  if (fd_ < 0) {
    error = EBADF;
    return LinkResult::Failed;
  }
  std::string target = dir_ + "/" + std::string(name);
  // The source needs no fsync here: copyToExclusive syncs the copy, which is the file that stays.
  if (copyOnly_) return copyToExclusive(target, error);
  if (::fsync(fd_) != 0) {
    error = errno;
    return LinkResult::Failed;
  }
  int rc;
  if (tempPath_.empty()) {
    // An unnamed file has no path to link from. Its /proc entry is a symbolic link, and
    // AT_SYMLINK_FOLLOW makes linkat link the file behind it.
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
  // ENOENT can also mean that the target directory is gone; only an absent /proc/self/fd allows
  // the copy.
  bool noProc = tempPath_.empty() && error == ENOENT && ::access("/proc/self/fd", F_OK) != 0;
  if (allowCopy_ && (hardLinksUnsupported(error) || noProc)) return copyToExclusive(target, error);
  return LinkResult::Failed;
}

NewFile::LinkResult NewFile::copyToExclusive(const std::string& target, int& error) {
  std::string bytes;
  // readWhole starts at offset 0 whatever the file position, so this works again after NameTaken.
  // The whole file is held in memory.
  if (!readWhole(fd_, bytes, error)) return LinkResult::Failed;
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
  // close can report a late write error; `&& ok` keeps an earlier error from being overwritten.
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
