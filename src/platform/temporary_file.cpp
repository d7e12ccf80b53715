#include "platform/temporary_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "platform/interrupted_call.h"

namespace heraldo {
namespace {

constexpr std::string_view kPrefix = ".heraldo-";
constexpr std::string_view kEarlierPrefix = ".heraldow-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomLength = 12;
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// A lock of the open file over all of it: kept while any descriptor of this
// open holds it, dropped by the kernel when the last one closes.
bool lockOpenFile(int fd, short type) {
  struct flock range = {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &range) == 0;
}

bool hasRandomPart(std::string_view part) {
  if (part.size() != kRandomLength) return false;
  for (char c : part) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

std::vector<std::string> temporaryNamesIn(DIR* dir) {
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (isTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
  }
  return names;
}

// Removes the file when it is a regular file nobody holds, and still the
// one at its name. Its size when removed, else -1.
std::int64_t removeIfStale(int dirFd, const std::string& name) {
  const int fd = retryInterrupted(
      [&] { return ::openat(dirFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC); });
  if (fd < 0) return -1;
  std::int64_t removed = -1;
  struct stat opened, named;
  // A read lock can be had only while no process holds the maker's write
  // lock. A file system without such locks cannot tell: there the run
  // lock, held by whoever cleans up, is what makes the file stale.
  const bool nobodyHoldsIt = lockOpenFile(fd, F_RDLCK) || (errno != EAGAIN && errno != EACCES);
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && nobodyHoldsIt &&
      ::fstatat(dirFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
      named.st_ino == opened.st_ino && ::unlinkat(dirFd, name.c_str(), 0) == 0) {
    removed = static_cast<std::int64_t>(opened.st_size);
  }
  ::close(fd);
  return removed;
}

}  // namespace

int createTemporaryFile(const std::string& hostDir, unsigned mode, std::string& path, int& error) {
  std::mt19937_64 random(entropySeed());
  // A name taken already (by a run killed before it cleaned up) only means
  // drawing another one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = hostDir + "/" + std::string(kPrefix);
    for (std::size_t i = 0; i < kRandomLength; ++i) path += kDigits[random() % 36];
    path += kSuffix;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
    if (fd >= 0) {
      // Where the file system has no such locks, the file is only
      // unmarked: cleaning up then relies on the run lock alone.
      lockOpenFile(fd, F_WRLCK);
      return fd;
    }
    error = errno;
    if (error != EEXIST) break;
  }
  path.clear();
  return -1;
}

bool isTemporaryName(std::string_view name) {
  if (!name.ends_with(kSuffix)) return false;
  name.remove_suffix(kSuffix.size());
  for (std::string_view prefix : {kPrefix, kEarlierPrefix}) {
    if (name.starts_with(prefix)) return hasRandomPart(name.substr(prefix.size()));
  }
  return false;
}

StaleTemporaryFiles removeStaleTemporaryFiles(const std::string& hostDir) {
  StaleTemporaryFiles stale;
  DIR* dir = ::opendir(hostDir.empty() ? "." : hostDir.c_str());
  if (!dir) return stale;
  for (const std::string& name : temporaryNamesIn(dir)) {
    const std::int64_t size = removeIfStale(::dirfd(dir), name);
    if (size < 0) continue;
    ++stale.files;
    stale.bytes += static_cast<std::uint64_t>(size);
  }
  ::closedir(dir);
  return stale;
}

int openUnnamedFile(const std::string& hostDir, unsigned mode, int& error) {
  const int fd = ::open(hostDir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) error = errno;
  return fd;
}

}  // namespace heraldo
