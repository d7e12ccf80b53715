#pragma once
// The known test of the snapshots: a file is known when a record with the
// same name, without regard to case, and the same size, date and time is
// held. Both a snapshot read from disk and the files an announce run took
// but has not committed yet are asked the same way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "formats/snapshot_record.h"

namespace heraldo {

class KnownFiles {
 public:
  // `file.name` is the snapshotName of the file found.
  bool knows(const SnapshotRecord& file) const { return keys_.count(keyOf(file)) != 0; }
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
