// Fuzz target: any SYSFILE.DAT. The reader hands out exactly one area per
// whole 640-byte record (a short tail is no area), each field decoded from
// its own bytes only, and a restart gives the same areas again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/area_directory.h"
#include "areas/area_selection.h"
#include "areas/sysfile_reader.h"
#include "platform/byte_order.h"
#include "formats/snapshot_record.h"

#include "fuzz_check.h"

namespace {

const std::string& scratchFile() { return heraldo::fuzz::scratchFile("sysfile"); }

bool sameArea(const heraldo::AreaRecord& a, const heraldo::AreaRecord& b) {
  return a.description == b.description && a.areaNumber == b.areaNumber &&
         a.downloadPath == b.downloadPath && a.groupNumber == b.groupNumber &&
         a.accessLevel == b.accessLevel && a.tag == b.tag && a.cdrom == b.cdrom;
}

// The text of a field as the record holds it: up to its NUL or the field's end.
std::string fieldText(const std::uint8_t* record, std::size_t offset, std::size_t width) {
  std::size_t n = 0;
  while (n < width && record[offset + n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(record + offset), n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  const std::string path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  SysfileReader reader;
  CHECK(reader.open(path));
  std::vector<AreaRecord> areas;
  AreaSource::Next next = reader.next();
  for (; next && *next; next = reader.next()) {
    const AreaRecord& area = **next;
    const std::uint8_t* record = data + areas.size() * kAreaRecordSize;
    CHECK(area.description == fieldText(record, 0, kAreaDescriptionWidth));
    CHECK(area.downloadPath == fieldText(record, 112, kAreaDownloadPathWidth));
    CHECK(area.tag == fieldText(record, 235, kAreaTagWidth));
    CHECK(area.areaNumber == getS16(record + 70) && area.groupNumber == getS16(record + 203));
    CHECK(area.accessLevel == record[210] && area.cdrom == record[533]);
    areas.push_back(area);
    CHECK(areas.size() <= size / kAreaRecordSize);
  }
  CHECK(next.isOk());
  CHECK(areas.size() == size / kAreaRecordSize);

  // What the group passes do with each area must not fail on any record.
  Config config;
  config.loradir = "C:\\LORA\\";
  GroupConfig group;
  group.group[0] = 1;
  for (const AreaRecord& a : areas) {
    CHECK(!areaDirectory(a, config.loradir).empty());
    CHECK(snapshotPath(config.filebasedir, a.areaNumber).size() <= 9 + 4);
    (void)groupAdmits(group, a);
    (void)takesPartByMedium(a, RunMode::Announce, config);
  }

  reader.restart();
  for (const AreaRecord& expected : areas) {
    AreaSource::Next again = reader.next();
    CHECK(again && *again);
    CHECK(sameArea(**again, expected));
  }
  AreaSource::Next end = reader.next();
  CHECK(end && !*end);
  return 0;
}
