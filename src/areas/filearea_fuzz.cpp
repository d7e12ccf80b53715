// Fuzz target: any FILEAREA.CTL gives areas numbered 1, 2, 3... in every
// pass, with fields within their limits, then the end or error 213.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "areas/filearea_reader.h"
#include "run/errors.h"

namespace {

std::string scratchFile() {
  static std::string path = [] {
    char name[] = "/tmp/heraldo-fuzz-ctl-XXXXXX";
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

  heraldo::FileareaReader reader;
  if (!reader.open(path)) return 0;
  int firstPassAreas = -1;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass > 0) reader.restart();
    heraldo::AreaRecord area;
    int areas = 0;
    int status;
    while ((status = reader.next(area)) == heraldo::AreaSource::kArea) {
      ++areas;
      check(area.areaNumber == areas);
      check(area.description.size() < heraldo::kAreaDescriptionWidth);
      check(area.groupNumber >= 0 && area.groupNumber <= 36);
      check(area.accessLevel % 16 == 0 && area.accessLevel <= 192);
      check(area.cdrom == 0);
    }
    check(status == heraldo::AreaSource::kEnd || status == heraldo::kErrMaximusCtl);
    if (status != heraldo::AreaSource::kEnd) return 0;
    check(firstPassAreas < 0 || firstPassAreas == areas);  // every pass sees the same areas
    firstPassAreas = areas;
  }
  return 0;
}
