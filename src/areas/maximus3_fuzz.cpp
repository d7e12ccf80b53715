// Fuzz target: any Maximus 3 FILEAREA.CTL, and the same bytes as areas.toml,
// read through a file as the processing run reads them. Each read ends with
// the areas or one refusal (212, or a text file that cannot be read), and
// the areas are numbered 1, 2, ... in file order, each with a tag, a
// download directory ending with a separator, a description that fits its
// field, a group from 0 to 36, and a CD-ROM flag of 0 or 1.
#include <cstdint>
#include <string>
#include <vector>

#include "areas/maximus3_ctl.h"
#include "areas/maximus3_toml.h"
#include "config/errors.h"

#include "fuzz_check.h"

namespace {

void checkAreas(const heraldo::Result<std::vector<heraldo::AreaRecord>>& areas, std::size_t lineCount) {
  using namespace heraldo;
  if (!areas) {
    const ErrorCode code = areas.status().code();
    CHECK(code == kErrAreaFile || code == kErrLineTooLong || code == kErrReadFailed);
    return;
  }
  CHECK(!areas->empty());
  CHECK(areas->size() <= lineCount);
  for (std::size_t i = 0; i < areas->size(); ++i) {
    const AreaRecord& area = (*areas)[i];
    CHECK(area.areaNumber == static_cast<std::int16_t>(i + 1));
    CHECK(!area.tag.empty());
    CHECK(area.description.size() < kAreaDescriptionWidth);
    CHECK(!area.downloadPath.empty());
    CHECK(area.downloadPath.back() == '/' || area.downloadPath.back() == '\\');
    CHECK(area.groupNumber >= 0 && area.groupNumber <= 36);
    CHECK(area.cdrom == 0 || area.cdrom == 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  const std::string& path = fuzz::scratchFile("maximus3");
  if (!fuzz::writeBytes(path, data, size)) return 0;
  std::size_t lineCount = 1;
  for (std::size_t i = 0; i < size; ++i) lineCount += data[i] == '\n' || data[i] == '\r';

  TextReader ctl(path);
  checkAreas(readMaximus3Ctl(ctl, "/srv/max/"), lineCount);
  TextReader toml(path);
  checkAreas(readMaximus3Toml(toml, "/srv/max/"), lineCount);
  return 0;
}
