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

// A failed check names itself before the abort that libFuzzer reports.
[[noreturn]] void failed(const char* condition, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, line, condition);
  std::abort();
}
#define CHECK(condition) ((condition) ? void() : failed(#condition, __LINE__))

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
      CHECK(area.areaNumber == areas);
      CHECK(area.description.size() < heraldo::kAreaDescriptionWidth);
      CHECK(area.groupNumber >= 0 && area.groupNumber <= 36);
      CHECK(area.accessLevel % 16 == 0 && area.accessLevel <= 192);
      CHECK(area.cdrom == 0);
    }
    CHECK(status == heraldo::AreaSource::kEnd || status == heraldo::kErrMaximusCtl);
    if (status != heraldo::AreaSource::kEnd) return 0;
    CHECK(firstPassAreas < 0 || firstPassAreas == areas);  // every pass sees the same areas
    firstPassAreas = areas;
  }
  return 0;
}
