/*
 * Writes a file under a temporary name in the same directory, then syncs it and renames it over
 * the final one. The order is open, any number of writes, then commit or discard; failed_ gathers
 * errors on the way, and commit refuses the rename if it is set.
 */
#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/host_path.h"

namespace heraldo {
namespace {

std::string directoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // "/a" gives "/" and "dir/a" gives "dir"; a bare name gives ".".
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The rename is durable only once the directory itself is synced.
void syncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WholeFile::open(std::string_view boardPath) {
  discard();
  failed_ = false;
  finalPath_ = hostPath(boardPath);
  // A dot name: directory listings and the board's web server skip it.
  std::string pattern = directoryOf(finalPath_) + "/." + nameOf(finalPath_) + ".XXXXXX";
  // Fills in the X characters of pattern in place, so from here on it holds the real name.
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // mkstemp makes the file private; give it the mode any created file gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
  }
  tempPath_ = pattern;
  return true;
}

void WholeFile::write(std::string_view bytes) {
  if (!file_) {
    failed_ = true;
    return;
  }
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
    failed_ = true;
}

bool WholeFile::commit() {
  if (!file_) return false;
  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (std::fflush(file_) != 0 || std::ferror(file_) || ::fsync(::fileno(file_)) != 0) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_ || ::rename(tempPath_.c_str(), finalPath_.c_str()) != 0) {
    failed_ = true;
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
    return false;
  }
  tempPath_.clear();
  syncDirectory(directoryOf(finalPath_));
  return true;
}

// Does nothing after a commit, which leaves both the stream and tempPath_ empty.
void WholeFile::discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!tempPath_.empty()) {
    ::unlink(tempPath_.c_str());
    tempPath_.clear();
  }
}

}  // namespace heraldo
