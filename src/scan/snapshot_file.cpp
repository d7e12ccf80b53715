#include "scan/snapshot_file.h"

#include <functional>
#include <vector>

#include "platform/ascii_case.h"

namespace heraldo {

std::size_t SnapshotFile::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<std::string>{}(key.name);
  std::uint64_t stamp = (static_cast<std::uint64_t>(key.size) << 32) |
                        (static_cast<std::uint64_t>(key.dosDate) << 16) | key.dosTime;
  return h ^ (std::hash<std::uint64_t>{}(stamp) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

SnapshotFile::Key SnapshotFile::keyOf(const SnapshotRecord& record) {
  return Key{upperCase(record.name), record.size, record.dosDate, record.dosTime};
}

bool SnapshotFile::open(const std::string& boardPath) {
  known_.clear();
  recordCount_ = 0;
  atAppendPosition_ = false;
  damaged_ = false;
  if (!file_.open(boardPath, BinaryFile::Mode::ReadWriteCreate)) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file_.size()));
  if (file_.read(bytes.data(), bytes.size()) != bytes.size()) return false;
  recordCount_ = bytes.size() / kSnapshotRecordSize;
  for (std::size_t i = 0; i < recordCount_; ++i) {
    if (!isSoundSnapshotRecord(bytes.data() + i * kSnapshotRecordSize)) {
      damaged_ = true;
      recordCount_ = 0;
      file_.close();
      return false;
    }
  }
  known_.reserve(recordCount_);
  for (std::size_t i = 0; i < recordCount_; ++i)
    known_.insert(keyOf(decodeSnapshotRecord(bytes.data() + i * kSnapshotRecordSize)));
  return true;
}

bool SnapshotFile::knows(const SnapshotRecord& file) const { return known_.count(keyOf(file)) != 0; }

bool SnapshotFile::append(const SnapshotRecord& record) {
  if (!atAppendPosition_) {
    if (!file_.seek(static_cast<std::uint64_t>(recordCount_) * kSnapshotRecordSize)) return false;
    atAppendPosition_ = true;
  }
  std::uint8_t bytes[kSnapshotRecordSize];
  encodeSnapshotRecord(record, bytes);
  if (!file_.write(bytes, sizeof bytes)) return false;
  ++recordCount_;
  known_.insert(keyOf(record));
  return true;
}

bool SnapshotFile::close() { return file_.close(); }

}  // namespace heraldo
