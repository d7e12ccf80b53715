// Fuzz target: any HERALDO.CFG either gives a clear error code with a line
// number, or settings whose text values fit their fields.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/config_reader.h"

#include "fuzz_check.h"

namespace {

const std::string& scratchFile() { return heraldo::fuzz::scratchFile("cfg"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // An input that cannot be written to disk exercises nothing, so the run ends without a finding.
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  heraldo::Settings settings;
  std::uint16_t line = 0;
  heraldo::Status result = heraldo::readConfig(settings, line, path);
  CHECK(line >= 1);
  if (!result) {
    CHECK(result.code() >= -255);
    return 0;
  }
  CHECK(settings.groupCount >= 1 && settings.groupCount <= heraldo::kMaxGroups);
  const heraldo::Config& c = settings.config;
  CHECK(c.sysop.size() <= heraldo::kNameWidth && c.to.size() <= heraldo::kNameWidth);
  CHECK(c.origin.size() <= heraldo::kOriginWidth);
  for (const std::string* dir : {&c.loradir, &c.maxdir, &c.filebasedir}) {
    CHECK(dir->size() <= heraldo::kPathWidth);
    // maxdir may stay empty, since the reader does not insist on it. A given directory is first
    // cut to one character less than kPathWidth, which leaves room for the separator.
    CHECK(dir->empty() || dir->back() == '\\' || dir->back() == '/');
  }
  for (const auto& g : settings.groups) CHECK(g.subject.size() <= heraldo::kSubjectWidth);
  for (const auto& a : settings.areas) CHECK(a.path.size() <= heraldo::kAreaPathWidth);
  return 0;
}
