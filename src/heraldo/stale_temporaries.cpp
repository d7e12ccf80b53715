/*
 * Collects the directories named by the settings as host paths, each once, and has the stale
 * temporary files removed from each. Paths are brought to one spelling before they enter the set,
 * because duplicates are recognised by their text alone.
 */
#include "heraldo/stale_temporaries.h"

#include <set>

#include "platform/host_path.h"
#include "platform/temporary_file.h"

namespace heraldo {
namespace {

// Keeps a lone "/" as the root, while "/fb//" becomes "/fb".
std::string withoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() ? "." : dir;
}

// The directory that holds the file a setting names.
std::string directoryOfFile(const std::string& boardPath) { return hostDirectoryOf(hostPath(boardPath)); }

// A *.MSG area is a directory; a Squish ('$') or JAM ('!') area names the
// base's files without their extension.
std::string directoryOfArea(const std::string& areaPath) {
  // The mark is cut off before the path is converted: "$/squish/ANNOUNCE" gives "/squish", the
  // directory of the base's files.
  if (areaPath.starts_with('$') || areaPath.starts_with('!')) return directoryOfFile(areaPath.substr(1));
  return withoutTrailingSlashes(hostPath(areaPath));
}

}  // namespace

std::vector<std::string> directoriesWrittenTo(const Settings& settings) {
  const Config& config = settings.config;
  std::set<std::string> dirs;
  // Empty settings are skipped here and below, since an empty path would otherwise turn into "."
  // and bring in the current directory.
  if (!config.filebasedir.empty()) dirs.insert(withoutTrailingSlashes(hostPath(config.filebasedir)));
  for (const std::string* name : {&config.alllistname, &config.newlistname, &config.htmllistname,
                                  &config.jsonlistname, &config.feedname, &config.resultfile}) {
    if (!name->empty()) dirs.insert(directoryOfFile(*name));
  }
  // Entries from groupCount on are not looked at, even when they hold a list name.
  for (int g = 0; g < settings.groupCount; ++g) {
    if (!settings.groups[g].grouplistname.empty()) dirs.insert(directoryOfFile(settings.groups[g].grouplistname));
  }
  for (const MessageArea& area : settings.areas) {
    if (!area.path.empty()) dirs.insert(directoryOfArea(area.path));
  }
  return {dirs.begin(), dirs.end()};
}

void removeStaleTemporaries(const Settings& settings) {
  for (const std::string& dir : directoriesWrittenTo(settings)) removeStaleTemporaryFiles(dir);
}

}  // namespace heraldo
