#include "platform/temporary_file.h"

#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <random>

#include "platform/clock.h"

namespace heraldo {

int createTemporaryFile(const std::string& hostDir, std::string_view prefix, unsigned mode,
                        std::string& path, int& error) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::mt19937_64 random(entropySeed());
  // A name taken already (by a run killed before it cleaned up) only means
  // drawing another one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = hostDir + "/" + std::string(prefix);
    for (int i = 0; i < 12; ++i) path += digits[random() % 36];
    path += ".tmp";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
    if (fd >= 0) return fd;
    error = errno;
    if (error != EEXIST) break;
  }
  path.clear();
  return -1;
}

int openUnnamedFile(const std::string& hostDir, unsigned mode, int& error) {
  const int fd = ::open(hostDir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) error = errno;
  return fd;
}

}  // namespace heraldo
