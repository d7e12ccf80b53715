// Fuzz target: any HERALDO.CFG either gives a clear error code with a line
// number, or settings whose text values fit their fields.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/config_reader.h"

namespace {

std::string scratchFile() {
  static std::string path = [] {
    char name[] = "/tmp/heraldo-fuzz-cfg-XXXXXX";
    int fd = ::mkstemp(name);
    if (fd >= 0) ::close(fd);
    return std::string(name);
  }();
  return path;
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  heraldo::Settings settings;
  std::uint16_t line = 0;
  int result = heraldo::readConfig(settings, line, path);
  check(line >= 1);
  if (result < 0) {
    check(result >= -255);
    return 0;
  }
  check(result >= 1 && result <= heraldo::kMaxGroups);
  const heraldo::Config& c = settings.config;
  check(c.sysop.size() <= heraldo::kNameWidth && c.to.size() <= heraldo::kNameWidth);
  check(c.origin.size() <= heraldo::kOriginWidth);
  for (const std::string* dir : {&c.loradir, &c.maxdir, &c.filebasedir}) {
    check(dir->size() <= heraldo::kPathWidth);
    check(dir->empty() || dir->back() == '\\' || dir->back() == '/');
  }
  for (const auto& g : settings.groups) check(g.subject.size() <= heraldo::kSubjectWidth);
  for (const auto& a : settings.areas) check(a.path.size() <= heraldo::kAreaPathWidth);
  return 0;
}
