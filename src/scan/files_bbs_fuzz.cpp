// Fuzz target: any FILES.BBS is read without fault, every description line
// is found by its name, and every description splits into pieces within
// their widths that lose no character but the spaces a cut drops. The
// first byte chooses the counter width.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/errors.h"
#include "scan/files_bbs.h"
#include "scan/list_entry.h"

#include "fuzz_check.h"

namespace {

const std::string& scratchFile() { return heraldo::fuzz::scratchFile("bbs"); }

std::string withoutSpaces(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c != ' ') kept += c;
  }
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned counterWidth = data[0];
  const std::string path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);

  heraldo::FilesBbs files;
  int status = files.read(path).code();
  if (status != 0) {
    CHECK(status == heraldo::kErrFilesBbsTooLong);
    return 0;
  }
  const std::size_t width = counterWidth < 50 ? 50 - counterWidth : 1;
  CHECK(files.lineCount() <= heraldo::FilesBbs::kMaxLines);
  CHECK(!files.descriptionLine(std::string(1, '\0')));  // a NUL ends every line
  for (std::size_t i = 0; i < files.lineCount(); ++i) {
    std::string_view line = files.line(i);
    std::size_t space = line.find(' ');
    std::string_view name = line.substr(0, space);
    if (!name.empty()) {
      auto described = files.descriptionLine(name);
      CHECK(described && *described <= i);
    }
    files.continuationLines(i, (data[0] & 1) != 0);
    std::string_view description = space == std::string_view::npos ? "" : line.substr(space + 1);
    auto pieces = heraldo::descriptionPieces(description, counterWidth);
    CHECK(!pieces.empty() && pieces[0].size() <= 50);
    std::string joined;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      CHECK(p == 0 || pieces[p].size() <= width);
      joined += pieces[p];
    }
    CHECK(withoutSpaces(joined) == withoutSpaces(description));
  }
  return 0;
}
