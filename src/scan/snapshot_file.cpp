/*
 * Reads a snapshot whole into memory, checks it and indexes it, then adds records behind the last
 * whole one. A successful open() must come before append(), which takes its write position from
 * the record count found there.
 */
#include "scan/snapshot_file.h"

#include <vector>

namespace heraldo {

bool SnapshotFile::open(const std::string& boardPath) {
  known_.clear();
  recordCount_ = 0;
  atAppendPosition_ = false;
  damaged_ = false;
  if (!file_.open(boardPath, BinaryFile::Mode::ReadWriteCreate)) return false;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file_.size()));
  if (file_.read(bytes.data(), bytes.size()) != bytes.size()) return false;
  recordCount_ = bytes.size() / kSnapshotRecordSize;
  // Checked in full before anything is indexed, so a refused file leaves no known records behind.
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
    known_.add(decodeSnapshotRecord(bytes.data() + i * kSnapshotRecordSize));
  return true;
}

bool SnapshotFile::append(const SnapshotRecord& record) {
  // One seek is enough: later writes continue where the last one ended.
  if (!atAppendPosition_) {
    if (!file_.seek(static_cast<std::uint64_t>(recordCount_) * kSnapshotRecordSize)) return false;
    atAppendPosition_ = true;
  }
  std::uint8_t bytes[kSnapshotRecordSize];
  encodeSnapshotRecord(record, bytes);
  if (!file_.write(bytes, sizeof bytes)) return false;
  ++recordCount_;
  known_.add(record);
  return true;
}

bool SnapshotFile::close() { return file_.close(); }

}  // namespace heraldo
