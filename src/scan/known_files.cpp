/*
 * Looks a file up in a hash set by name, size, date and time; adding and asking both build the key
 * through keyOf, so names that differ only in case meet.
 */
#include "scan/known_files.h"

#include <functional>

#include "platform/ascii_case.h"

namespace heraldo {

std::size_t KnownFiles::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<std::string>{}(key.name);
  // Size takes the upper 32 bits, date and time 16 each, so no field overlaps another.
  std::uint64_t stamp = (static_cast<std::uint64_t>(key.size) << 32) |
                        (static_cast<std::uint64_t>(key.dosDate) << 16) | key.dosTime;
  return h ^ (std::hash<std::uint64_t>{}(stamp) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

bool KnownFiles::knowsFound(const FoundFile& file) const {
  SnapshotRecord record{snapshotName(file.name), file.size, file.dosDate, file.dosTime};
  if (knows(record)) return true;
  // A name within this width has no second form to try.
  if (file.name.size() <= kSnapshotNameWidth - 1) return false;
  record.name = truncatedSnapshotName(file.name);
  return knows(record);
}

KnownFiles::Key KnownFiles::keyOf(const SnapshotRecord& record) {
  return Key{upperCase(record.name), record.size, record.dosDate, record.dosTime};
}

}  // namespace heraldo
