#include "platform/case_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <list>
#include <unordered_map>

namespace heraldo {
namespace {

// Directories kept at once: filebasedir, the parents of area directories
// and an area directory or two, without holding every area's names.
constexpr std::size_t kKeptDirectories = 4;

std::string folded(std::string_view name) {
  std::string f(name);
  for (char& c : f) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return f;
}

struct DirStamp {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
  bool operator==(const DirStamp& o) const {
    return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

bool stampOf(const std::string& dir, DirStamp& stamp) {
  struct stat st;
  if (::stat(dir.c_str(), &st) != 0) return false;
  stamp = DirStamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
  return true;
}

struct KeptListing {
  std::string dir;
  DirStamp stamp;
  // Folded name -> the first name in byte order that folds to it.
  std::unordered_map<std::string, std::string> names;

  void add(std::string name) {
    auto [it, added] = names.try_emplace(folded(name), name);
    if (!added && name < it->second) it->second = std::move(name);
  }
};

std::list<KeptListing> kept;  // most recently used first
std::uint64_t listings = 0;

// "dir/" and "dir" are one directory; "" is the current one.
std::string keyOf(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() ? "." : dir;
}

std::list<KeptListing>::iterator findKept(const std::string& key) {
  return std::find_if(kept.begin(), kept.end(), [&](const KeptListing& k) { return k.dir == key; });
}

// The listing of `key`, current as its stamp shows; end() when the
// directory cannot be read.
std::list<KeptListing>::iterator currentListing(const std::string& key) {
  DirStamp stamp;
  auto it = findKept(key);
  if (!stampOf(key, stamp)) {
    if (it != kept.end()) kept.erase(it);
    return kept.end();
  }
  if (it != kept.end() && it->stamp == stamp) {
    kept.splice(kept.begin(), kept, it);
    return kept.begin();
  }
  if (it != kept.end()) kept.erase(it);
  DIR* d = ::opendir(key.c_str());
  if (!d) return kept.end();
  ++listings;
  KeptListing listing{key, stamp, {}};
  while (dirent* e = ::readdir(d)) listing.add(e->d_name);
  ::closedir(d);
  kept.push_front(std::move(listing));
  if (kept.size() > kKeptDirectories) kept.pop_back();
  return kept.begin();
}

}  // namespace

std::string findNameIgnoringCase(const std::string& dir, const std::string& name) {
  auto listing = currentListing(keyOf(dir));
  if (listing == kept.end()) return {};
  auto found = listing->names.find(folded(name));
  return found == listing->names.end() ? std::string() : found->second;
}

void noteCreated(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  const std::string key = keyOf(slash == std::string::npos ? "" : hostPath.substr(0, slash + 1));
  const std::string name = slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
  auto it = findKept(key);
  if (it == kept.end()) return;
  // Our own change is the one that moved the directory's times.
  if (name.empty() || !stampOf(key, it->stamp)) {
    kept.erase(it);
    return;
  }
  it->add(name);
}

std::uint64_t caseLookupListings() { return listings; }

}  // namespace heraldo
