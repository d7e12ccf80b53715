#include "platform/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/case_lookup.h"
#include "platform/checked_open.h"
#include "platform/crlf_text.h"
#include "platform/descriptor_io.h"
#include "platform/dir_names.h"
#include "platform/host_path.h"
#include "platform/temporary_file.h"

namespace heraldo {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

bool ReplacedFile::open(std::string_view boardPath) {
  discard();
  error_ = 0;
  target_ = hostPath(boardPath);
  dir_ = hostDirectoryOf(target_);
  struct stat st;
  const bool targetExists = ::lstat(target_.c_str(), &st) == 0;
  // A link planted at the name is replaced; anything else that is not a
  // regular file (a directory, a FIFO another program reads) is not ours
  // to replace.
  if (targetExists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    error_ = fileKindError(st.st_mode);
    return false;
  }
  // A temporary file of our own beside the target, so that the rename
  // stays within one file system.
  int error = 0;
  fd_ = createTemporaryFile(dir_, 0666, tempPath_, error);
  if (fd_ < 0) {
    error_ = error ? error : EIO;
    return false;
  }
  // The replacement keeps the permissions of the file it replaces.
  if (targetExists && S_ISREG(st.st_mode)) ::fchmod(fd_, st.st_mode & 07777);
  buffer_.reserve(kBufferSize);
  return true;
}

void ReplacedFile::fail(int error) {
  if (error_ == 0) error_ = error ? error : EIO;
}

bool ReplacedFile::flushBuffer() {
  int error = 0;
  if (error_ == 0 && !writeAll(fd_, buffer_.data(), buffer_.size(), error)) fail(error);
  buffer_.clear();
  return error_ == 0;
}

void ReplacedFile::write(const void* data, std::size_t n) {
  if (fd_ < 0 || error_ != 0) return;
  buffer_.append(static_cast<const char*>(data), n);
  if (buffer_.size() >= kBufferSize) flushBuffer();
}

void ReplacedFile::writeText(std::string_view text) {
  if (fd_ < 0 || error_ != 0) return;
  putCrLfText(text, [this](const char* data, std::size_t n) { buffer_.append(data, n); });
  if (buffer_.size() >= kBufferSize) flushBuffer();
}

bool ReplacedFile::commit(DirectorySync directorySync) {
  if (fd_ < 0) {
    fail(EBADF);
    return false;
  }
  if (flushBuffer() && ::fsync(fd_) != 0) fail(errno);
  // Renamed while still open, so that the temporary name stays marked as a
  // live run's (temporary_file.h) until it is gone. The bytes are durable
  // by then: a close that still reported an error would change nothing.
  if (error_ == 0 && ::rename(tempPath_.c_str(), target_.c_str()) != 0) fail(errno);
  if (error_ != 0) {
    discard();
    return false;
  }
  ::close(fd_);
  fd_ = -1;
  tempPath_.clear();
  // The directory changed by our own hand only (the temporary name is gone
  // again): a kept listing takes the name on instead of being read anew,
  // so that init lists filebasedir once, not once per snapshot.
  noteCreated(target_);
  if (directorySync == DirectorySync::Now) syncHostDirectory(dir_);
  return true;
}

void ReplacedFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
  tempPath_.clear();
  buffer_.clear();
}

}  // namespace heraldo
