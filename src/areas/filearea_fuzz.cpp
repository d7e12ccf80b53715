// Fuzz target: any FILEAREA.CTL, read through a file as the processing run
// reads it. Every call ends (an area, the end, or error 213), areas are
// numbered 1, 2, ... in every pass, each field fits the area record, and a
// restart yields the same blocks again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/area_directory.h"
#include "areas/filearea_reader.h"
#include "config/errors.h"

#include "fuzz_check.h"

namespace {

const std::string& scratchFile() { return heraldo::fuzz::scratchFile("filearea"); }

// One pass as a group pass makes it: areas until the end or an error (the
// code that ended it; kErrNone at the end of the areas).
heraldo::ErrorCode readPass(heraldo::FileareaReader& reader, std::vector<heraldo::AreaRecord>& areas,
                            std::size_t lineCount) {
  using namespace heraldo;
  for (;;) {
    AreaSource::Next next = reader.next();
    if (!next || !*next) return next.status().code();
    const AreaRecord& area = **next;
    // Every block takes an `area` and an `end area` line.
    CHECK(areas.size() < lineCount);
    CHECK(area.areaNumber == static_cast<std::int16_t>(areas.size() + 1));
    CHECK(area.description.size() < kAreaDescriptionWidth);
    CHECK(area.groupNumber >= 0 && area.groupNumber <= 36);
    CHECK(!area.tag.empty() && area.tag.front() != ' ');
    CHECK(area.cdrom == 0);
    areas.push_back(area);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  const std::string path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::size_t lineCount = 1;
  for (std::size_t i = 0; i < size; ++i) lineCount += data[i] == '\n';

  FileareaReader reader;
  CHECK(reader.open(path));
  std::vector<AreaRecord> first;
  ErrorCode firstEnd = readPass(reader, first, lineCount);
  CHECK(firstEnd == kErrNone || firstEnd == kErrMaximusCtl || firstEnd == kErrAreaFile);
  for (const AreaRecord& a : first) (void)areaDirectory(a, "C:\\MAX\\");

  // A restart keeps the last values seen, so only the tags and the numbering
  // are sure to repeat; the blocks and the way the pass ends are the same.
  reader.restart();
  std::vector<AreaRecord> second;
  ErrorCode secondEnd = readPass(reader, second, lineCount);
  CHECK(secondEnd == firstEnd);
  CHECK(second.size() == first.size());
  for (std::size_t i = 0; i < first.size(); ++i) CHECK(second[i].tag == first[i].tag);
  return 0;
}
