#pragma once
// The directory of an area's files, as a board path used as a prefix:
// "*.*" or a file name is appended to it directly.
#include <string>

#include "formats/area_record.h"

namespace heraldo {

// A board path that holds a colon or begins with '\' or '/' is absolute.
inline bool isAbsoluteBoardPath(const std::string& path) {
  return path.find(':') != std::string::npos || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

// An absolute download path is used as it stands; any other one (the empty
// one too) is relative to `loradir`, which ends with a separator.
inline std::string areaDirectory(const AreaRecord& area, const std::string& loradir) {
  const std::string& path = area.downloadPath;
  return isAbsoluteBoardPath(path) ? path : loradir + path;
}

// The area's list of descriptions: its own list file when the definitions
// name one, else FILES.BBS in the area directory.
inline std::string areaFilesList(const AreaRecord& area, const std::string& loradir) {
  if (area.filesList.empty()) return areaDirectory(area, loradir) + "FILES.BBS";
  return isAbsoluteBoardPath(area.filesList) ? area.filesList : loradir + area.filesList;
}

}  // namespace heraldo
