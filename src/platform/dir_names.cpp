/*
 * Resolves board paths through hostPath and runs directory calls on the result. listNames is
 * visitNames with a collecting callback, and makeDirectory asks pathKind what an already existing
 * name is. syncDirectory only resolves its path and passes it to syncHostDirectory.
 */
#include "platform/dir_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/host_path.h"

namespace heraldo {

PathKind pathKind(std::string_view boardPath) {
  struct stat st;
  // Any stat failure reads as Missing, so a dangling link does too.
  if (::stat(hostPath(boardPath).c_str(), &st) != 0) return PathKind::Missing;
  return S_ISDIR(st.st_mode) ? PathKind::Directory : PathKind::Other;
}

bool listNames(std::string_view boardDir, std::vector<std::string>& names) {
  names.clear();
  return visitNames(boardDir, [&names](std::string_view name) { names.emplace_back(name); });
}

bool visitNames(std::string_view boardDir, const std::function<void(std::string_view)>& visit) {
  std::string dir = hostPath(boardDir);
  // An empty path means the current directory; opendir would fail on an empty string.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  while (dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    visit(e->d_name);
  }
  ::closedir(d);
  return true;
}

bool makeDirectory(std::string_view boardDir, int& error) {
  std::string dir = hostPath(boardDir);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (::mkdir(dir.c_str(), 0755) == 0) return true;
  error = errno;
  // EEXIST also comes when a plain file has the name, so the kind decides. `error` keeps EEXIST
  // even when the result is true.
  if (error == EEXIST && pathKind(boardDir) == PathKind::Directory) return true;
  return false;
}

void syncDirectory(std::string_view boardDir) {
  std::string dir = hostPath(boardDir);
  syncHostDirectory(dir.empty() ? "." : dir);
}

void syncHostDirectory(const std::string& hostDir) {
  int fd = ::open(hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace heraldo
