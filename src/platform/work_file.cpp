/*
 * Clears the name and creates a new file there, so that the descriptor never leads to something
 * that existed before.
 */
#include "platform/work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host_path.h"

namespace heraldo {

int createWorkFile(std::string_view boardPath, int& error) {
  error = 0;
  const std::string path = hostPath(boardPath);
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      error = EISDIR;
      return -1;
    }
    // Unlinking a link removes the link, not what it points at.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
      error = errno;
      return -1;
    }
  }
  // Something may appear at the name after the unlink; O_EXCL then makes the open fail instead of
  // using it.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) error = errno;
  return fd;
}

}  // namespace heraldo
