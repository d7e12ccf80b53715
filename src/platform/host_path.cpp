#include "platform/host_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace heraldo {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The first name in `dir` (byte order) equal to `name` without regard to case.
std::string findIgnoringCase(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::vector<std::string> matches;
  while (dirent* e = ::readdir(d)) {
    if (equalsIgnoreCase(e->d_name, name)) matches.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (matches.empty()) return {};
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string mapBoardPath(std::string_view boardPath) {
  std::string path(boardPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    std::string var = "HERALDO_DRIVE_";
    var += static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    std::string rest = path.substr(2);
    if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
    const char* root = std::getenv(var.c_str());
    if (root && *root) {
      std::string base(root);
      while (base.size() > 1 && base.back() == '/') base.pop_back();
      if (base == "/") return rest;
      return base + rest;
    }
    return rest;
  }
  return path;
}

std::string resolveCase(const std::string& hostPath) {
  if (hostPath.empty() || exists(hostPath)) return hostPath;
  std::string resolved;
  std::size_t pos = 0;
  if (hostPath[0] == '/') {
    resolved.assign(1, '/');
    pos = 1;
  }
  bool searching = true;
  while (pos <= hostPath.size()) {
    std::size_t slash = hostPath.find('/', pos);
    std::size_t end = slash == std::string::npos ? hostPath.size() : slash;
    std::string component = hostPath.substr(pos, end - pos);
    if (!component.empty()) {
      std::string candidate = resolved + component;
      if (searching && component != "." && component != ".." && !exists(candidate)) {
        std::string found = findIgnoringCase(resolved, component);
        if (!found.empty()) {
          candidate = resolved + found;
        } else {
          searching = false;  // nothing below a missing component can exist
        }
      }
      resolved = candidate;
    }
    if (slash == std::string::npos) break;
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    pos = slash + 1;
  }
  return resolved;
}

std::string hostPath(std::string_view boardPath) { return resolveCase(mapBoardPath(boardPath)); }

std::string withDirSeparator(std::string_view dir) {
  std::string s(dir);
  if (s.empty() || (s.back() != '\\' && s.back() != '/')) s += '\\';
  return s;
}

}  // namespace heraldo
