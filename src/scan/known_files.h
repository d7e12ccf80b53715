#pragma once
// The known test of the snapshots: a file is known when a record with the
// same name, without regard to case, and the same size, date and time is
// held. Both a snapshot read from disk and the files an announce run took
// but has not committed yet are asked the same way.
//
// A file whose name is longer than 12 characters is recorded in its hashed
// form (formats/snapshot_record.h). Snapshots written by earlier versions
// hold such a file under its first 12 characters instead, so a file found
// in an area is also known by a record of that form (knowsFound). The
// record is not told from the record of a file named exactly those 12
// characters: a long name is taken as known when the area's snapshot holds
// a file of its first 12 characters with the same size, date and time (an
// exact copy under a longer name, say). A record in the hashed form can
// match another long name only if the two share their first 3 characters
// and their 32-bit hash as well. A cut record is taken even when it looks
// like a hashed form (a name such as ABC~12345678XYZ): refusing it would
// announce that file again after the upgrade, while taking it errs only
// when another long name's hash gives exactly those digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "formats/snapshot_record.h"
#include "platform/dir_search.h"

namespace heraldo {

class KnownFiles {
 public:
  // `file.name` is the snapshotName of the file found.
  bool knows(const SnapshotRecord& file) const { return keys_.count(keyOf(file)) != 0; }
  // The known test for a file found in the area directory: its own record
  // or, for a long name, the record earlier versions wrote for it.
  bool knowsFound(const FoundFile& file) const;
  void add(const SnapshotRecord& file) { keys_.insert(keyOf(file)); }
  void reserve(std::size_t count) { keys_.reserve(count); }
  void clear() { keys_.clear(); }

 private:
  struct Key {
    std::string name;  // upper case
    std::uint32_t size;
    std::uint16_t dosDate;
    std::uint16_t dosTime;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  static Key keyOf(const SnapshotRecord& record);

  std::unordered_set<Key, KeyHash> keys_;
};

}  // namespace heraldo
