// Fuzz target: any snapshot file FILEBASE.<n>, opened as an announce scan
// opens it, then appended to. Input: one byte k (records to append), then
// the snapshot's bytes; the names to append are taken from those bytes.
//
// Checked: a file with a whole record that no run wrote is refused as
// damaged and left unchanged; otherwise every whole record is known and a damaged tail is no record; the
// appended records start at the record boundary (the tail is overwritten),
// so after reopening the old records are byte for byte as they were, the
// new ones follow in order, and all of them are known, the files they were
// made of too (by their whole names, long ones included). A long name is
// known by a record of its first 12 characters, as earlier versions wrote.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scan/snapshot_file.h"
#include "formats/snapshot_record.h"

#include "fuzz_check.h"

namespace {

const std::string& scratchFile() { return heraldo::fuzz::scratchFile("snapshot"); }

using heraldo::fuzz::readBytes;

// A file as the directory search finds it: a host name never holds a NUL
// or a '/'; up to 20 characters, so long names come up.
heraldo::FoundFile foundFile(const std::uint8_t* data, std::size_t size, std::size_t k) {
  heraldo::FoundFile file;
  for (std::size_t i = 0; i < 20 && k * 7 + i < size; ++i) {
    char c = static_cast<char>(data[k * 7 + i]);
    if (c != '\0' && c != '/') file.name += c;
  }
  if (file.name.empty()) file.name = "F" + std::to_string(k);
  file.size = static_cast<std::uint32_t>(k * 1000003u);
  file.dosDate = static_cast<std::uint16_t>(k * 31);
  file.dosTime = static_cast<std::uint16_t>(k * 17);
  return file;
}

heraldo::SnapshotRecord recordOf(const heraldo::FoundFile& file) {
  return {heraldo::snapshotName(file.name), file.size, file.dosDate, file.dosTime};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  if (size < 1) return 0;
  const std::size_t toAppend = data[0] % 8;
  const std::uint8_t* snapshot = data + 1;
  const std::size_t snapshotSize = size - 1;
  const std::string path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(snapshot, 1, snapshotSize, f);
  std::fclose(f);

  const std::size_t whole = snapshotSize / kSnapshotRecordSize;
  bool sound = true;
  for (std::size_t i = 0; i < whole; ++i) sound = sound && isSoundSnapshotRecord(snapshot + i * kSnapshotRecordSize);
  if (!sound) {
    // A damaged snapshot is refused and left as it was.
    SnapshotFile file;
    CHECK(!file.open(path) && file.damaged());
    const std::string after = readBytes(path);
    CHECK(after.size() == snapshotSize && std::memcmp(after.data(), snapshot, snapshotSize) == 0);
    return 0;
  }
  std::vector<SnapshotRecord> appended;
  std::vector<FoundFile> foundFiles;
  {
    SnapshotFile file;
    CHECK(file.open(path));
    CHECK(file.recordCount() == whole);
    for (std::size_t i = 0; i < whole; ++i) {
      const SnapshotRecord old = decodeSnapshotRecord(snapshot + i * kSnapshotRecordSize);
      CHECK(file.knows(old));
      if (old.name.size() == kSnapshotNameWidth - 1)  // maybe a long name cut short
        CHECK(file.knowsFound(FoundFile{old.name + "_LONGER", old.size, old.dosDate, old.dosTime}));
    }
    for (std::size_t k = 0; k < toAppend; ++k) {
      const FoundFile found = foundFile(snapshot, snapshotSize, k);
      const SnapshotRecord record = recordOf(found);
      std::uint8_t bytes[kSnapshotRecordSize];
      encodeSnapshotRecord(record, bytes);
      CHECK(isSoundSnapshotRecord(bytes));  // what a run writes, a run reads
      CHECK(file.append(record));
      CHECK(file.knows(record));  // later entries of the same scan see it
      CHECK(file.knowsFound(found));
      appended.push_back(record);
      foundFiles.push_back(found);
    }
    CHECK(file.close());
  }

  const std::string after = readBytes(path);
  const std::size_t expectedSize =
      toAppend == 0 ? snapshotSize : (whole + toAppend) * kSnapshotRecordSize;
  CHECK(after.size() == expectedSize);
  CHECK(std::memcmp(after.data(), snapshot, whole * kSnapshotRecordSize) == 0);

  SnapshotFile reopened;
  CHECK(reopened.open(path));
  CHECK(reopened.recordCount() == whole + toAppend);
  for (std::size_t k = 0; k < appended.size(); ++k) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(after.data()) + (whole + k) * kSnapshotRecordSize;
    SnapshotRecord read = decodeSnapshotRecord(bytes);
    CHECK(read.name == appended[k].name && read.size == appended[k].size &&
          read.dosDate == appended[k].dosDate && read.dosTime == appended[k].dosTime);
    CHECK(reopened.knows(appended[k]));
    CHECK(reopened.knowsFound(foundFiles[k]));
  }
  CHECK(reopened.close());
  return 0;
}
