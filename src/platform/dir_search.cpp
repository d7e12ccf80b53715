/*
 * Lists a directory's regular files with their sizes and DOS time stamps. findNormalFiles filters
 * the entries while reading, converts each modification time through dosStampOf and packDosStamp,
 * and sorts only once the directory is closed. Stamps are in local time, so they depend on the
 * time zone of the process.
 */
#include "platform/dir_search.h"
#include "platform/ascii_case.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "platform/host_path.h"

namespace heraldo {
namespace {


}  // namespace

DosStamp packDosStamp(const std::tm& local) {
  int year = local.tm_year + 1900;
  if (year < 1980) return DosStamp{static_cast<std::uint16_t>((1 << 5) | 1), 0};
  if (year > 2107) {
    return DosStamp{static_cast<std::uint16_t>((127 << 9) | (12 << 5) | 31),
                    static_cast<std::uint16_t>((23 << 11) | (59 << 5) | 29)};
  }
  int sec = local.tm_sec > 59 ? 59 : local.tm_sec;  // leap second
  DosStamp s;
  // tm_mon counts from 0, hence the + 1. 31 December 1999 packs as 19 * 512 + 12 * 32 + 31 =
  // 10143.
  s.date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  s.time = static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (sec / 2));
  return s;
}

DosStamp dosStampOf(std::time_t t) {
  std::tm local{};
  // A zeroed tm stands for the year 1900, so a time that cannot be converted gets the 1980
  // minimum.
  if (!::localtime_r(&t, &local)) return packDosStamp(std::tm{});
  return packDosStamp(local);
}

std::vector<FoundFile> findNormalFiles(std::string_view boardDir) {
  std::vector<FoundFile> files;
  std::string dir = hostPath(boardDir);
  if (dir.empty()) dir = ".";
  if (dir.back() != '/') dir += '/';
  DIR* d = ::opendir(dir.c_str());
  if (!d) return files;
  const int dirFd = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    // A cheap first filter that needs no stat. Links and unknown types pass, because only the
    // fstatat below can tell what they are.
    if (e->d_type != DT_REG && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
    struct stat st;  // relative to the open directory: no path walk per file
    if (::fstatat(dirFd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    FoundFile f;
    f.name = e->d_name;
    f.size = st.st_size > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<std::uint32_t>(st.st_size);
    DosStamp stamp = dosStampOf(st.st_mtime);
    f.dosDate = stamp.date;
    f.dosTime = stamp.time;
    files.push_back(std::move(f));
  }
  ::closedir(d);
  // Each name is upper-cased once here, not at each comparison. The index leads back to the
  // record, both for the tie-break and for moving it into place.
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) keys.emplace_back(upperCase(files[i].name), i);
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return files[a.second].name < files[b.second].name;
  });
  std::vector<FoundFile> sorted;
  sorted.reserve(files.size());
  for (auto& k : keys) sorted.push_back(std::move(files[k.second]));
  return sorted;
}

}  // namespace heraldo
