/*
 * Turns one Maximus 3 area, already taken from its file, into the area record that both readers
 * return. Relative paths are put under the Maximus directory, and the access text is lowered once
 * and then gives both group and level.
 */
#include "areas/maximus3_area.h"

#include "areas/filearea_reader.h"
#include "config/config_reader.h"
#include "formats/area_directory.h"
#include "platform/ascii_case.h"

namespace heraldo {
namespace {

std::string fromMaxdir(const std::string& path, const std::string& maxdir) {
  return isAbsoluteBoardPath(path) ? path : maxdir + path;
}

// Follows the style of the path: one with a '/' anywhere gets '/', any other a backslash, so
// "C:\CDROM" ends in a backslash.
std::string withFinalSeparator(std::string path) {
  if (!path.empty() && path.back() != '\\' && path.back() != '/')
    path += path.find('/') != std::string::npos ? '/' : '\\';
  return path;
}

bool keepsOutOfAnnouncements(const std::vector<std::string>& types) {
  for (const std::string& type : types) {
    const std::string word = lowerCase(type);
    if (word == "cd" || word == "nonew") return true;
  }
  return false;
}

}  // namespace

std::string maximus3AreaName(std::string_view division, std::string_view name) {
  if (division.empty()) return std::string(name);
  return std::string(division) + "." + std::string(name);
}

AreaRecord maximus3AreaRecord(const Maximus3Area& area, const std::string& maxdir, std::int16_t number) {
  AreaRecord record;
  const std::string access = lowerCase(area.access);
  // One less than the field's width, so the text always stays shorter than the field.
  record.description = area.description.substr(0, kAreaDescriptionWidth - 1);
  record.areaNumber = number;
  record.downloadPath = withFinalSeparator(fromMaxdir(area.download, maxdir));
  record.groupNumber = groupFromKeyCode(access);
  record.accessLevel = levelFromWord(" " + access);
  record.tag = area.name;
  record.cdrom = keepsOutOfAnnouncements(area.types) ? 1 : 0;
  // An empty name means FILES.BBS in the download directory, so it stays empty and is not joined
  // to maxdir.
  if (!area.fileList.empty()) record.filesList = fromMaxdir(area.fileList, maxdir);
  return record;
}

}  // namespace heraldo
