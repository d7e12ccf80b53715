/*
 * Makes host paths in two steps: mapBoardPath rewrites the text, then resolveCase walks it
 * component by component against the disk. hostPath chains the two. The second step reads the file
 * system, so its answer can change when files come or go.
 */
#include "platform/host_path.h"
#include "platform/ascii_case.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/case_lookup.h"

namespace heraldo {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a dangling link still counts as an existing name.
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string mapBoardPath(std::string_view boardPath) {
  std::string path(boardPath);
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    std::string var = "HERALDO_DRIVE_";
    var += upperAscii(path[0]);
    std::string rest = path.substr(2);
    // A drive without a separator is taken from the root of that drive: "C:BBS" leaves "BBS",
    // which becomes "/BBS".
    if (rest.empty() || rest[0] != '/') rest.insert(rest.begin(), '/');
    const char* root = std::getenv(var.c_str());
    if (root && *root) {
      std::string base(root);
      while (base.size() > 1 && base.back() == '/') base.pop_back();
      // `rest` already starts with '/', so joining it to a root of "/" would double the slash.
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
        std::string found = findNameIgnoringCase(resolved, component);
        if (!found.empty()) {
          candidate = resolved + found;
        } else {
          searching = false;  // nothing below a missing component can exist
        }
      }
      resolved = candidate;
    }
    if (slash == std::string::npos) break;
    // A slash follows each component that had one, so a trailing slash survives the walk. An empty
    // component adds nothing: "a//b" comes out as "a/b".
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

std::string hostDirectoryOf(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return hostPath.substr(0, slash);
}

}  // namespace heraldo
