// Fuzz target: FILES.BBS as the area scan uses it, with the description
// splitting and the list entry layout. Input: four bytes of settings (the
// counter width `space`, a flag byte, the file's size and date come from
// them), then FILES.BBS.
//
// Checked: the line table holds the lines as the text reader gives them (cut
// at a NUL), and every named line finds the first line of its name; the
// pieces of a description stay within their widths and give back the
// description (only the spaces at piece starts are dropped); an entry is
// exactly those pieces and the continuation lines, each indented as the
// layout says; and the real area scan of a small area writes an entry for
// exactly the files that have a description.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/area_record.h"
#include "platform/text_file.h"
#include "config/config.h"
#include "config/errors.h"
#include "scan/area_scan.h"
#include "scan/download_counter.h"
#include "scan/files_bbs.h"
#include "scan/list_entry.h"
#include "platform/ascii_case.h"

#include "fuzz_check.h"

namespace {

// The files of the small area's directory (FILES.BBS aside).
const std::vector<std::string>& areaFiles() {
  static const std::vector<std::string> names{"FOO.ZIP", "bar.txt", "README", "A-B.LZH"};
  return names;
}

// A scratch board: the area directory with its files, and the section files.
const std::string& scratchDir() {
  static const std::string dir = [] {
    const std::string& made = heraldo::fuzz::scratchDir("entry");
    std::filesystem::create_directories(made + "/area");
    for (std::size_t i = 0; i < areaFiles().size(); ++i) {
      const std::string bytes(i * 700, 'x');
      heraldo::fuzz::writeBytes(made + "/area/" + areaFiles()[i],
                                reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    return made;
  }();
  return dir;
}

std::string_view withoutLeadingSpaces(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    CHECK(end != std::string_view::npos);  // every line ends
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The description as the area scan takes it from a FILES.BBS line.
std::string_view descriptionOf(std::string_view line, bool counter, unsigned space) {
  std::string_view d = withoutLeadingSpaces(line.substr(line.find(' ') + 1));
  if (!counter && !d.empty() && d[0] == '[') d.remove_prefix(std::min<std::size_t>(space, d.size()));
  return d;
}

void checkPieces(std::string_view description, unsigned counterWidth) {
  const std::vector<std::string> pieces = heraldo::descriptionPieces(description, counterWidth);
  const std::size_t width = counterWidth < 50 ? 50 - counterWidth : 1;
  CHECK(!pieces.empty() && pieces[0].size() <= 50);
  std::size_t at = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      CHECK(!pieces[i].empty() && pieces[i].size() <= width);
      while (at < description.size() && description[at] == ' ') ++at;
    }
    CHECK(description.substr(at, pieces[i].size()) == pieces[i]);
    at += pieces[i].size();
  }
  CHECK(description.find_first_not_of(' ', at) == std::string_view::npos);
}

void checkEntry(const heraldo::EntryFile& file, bool marker, std::string_view description,
                unsigned counterWidth, const std::vector<std::string_view>& continuation) {
  const std::string entry = heraldo::listEntryText(file, marker, description, counterWidth, continuation);
  const std::vector<std::string> pieces = heraldo::descriptionPieces(description, counterWidth);
  const std::vector<std::string_view> lines = splitLines(entry);
  CHECK(lines.size() == pieces.size() + continuation.size());
  std::string head = file.name;
  if (head.size() < 12) head.resize(12, ' ');
  head += heraldo::sizeText(file.size);
  CHECK(lines[0].substr(0, head.size()) == head);
  CHECK(lines[0].size() == head.size() + 9 + 2 + pieces[0].size());  // date in 9 columns
  CHECK(lines[0].substr(head.size() + 9, 2) == (marker ? "* " : "  "));
  CHECK(lines[0].substr(head.size() + 11) == pieces[0]);
  const std::string indent(29 + counterWidth, ' ');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    CHECK(lines[i].substr(0, indent.size()) == indent);
    std::string_view body = lines[i].substr(indent.size());
    CHECK(i < pieces.size() ? body == pieces[i] : body == continuation[i - pieces.size()]);
  }
}

// The area scan of a filelist run over the small area: exactly the files
// whose description line (found as `bbs` finds it) holds a space get an
// entry in TEMP.INF, each starting a line with the upper-case name.
void scanSmallArea(const heraldo::Config& config, const heraldo::FilesBbs& bbs) {
  using namespace heraldo;
  heraldo::AreaRecord area;
  area.tag = "FUZZ";
  area.description = "Fuzzed area";
  area.downloadPath = "area/";
  TextWriter tempInf, ntempInf;
  CHECK(tempInf.create(scratchDir() + "/TEMP.INF") && ntempInf.create(scratchDir() + "/NTEMP.INF"));
  TopDownloadsTable top;
  NoListedFiles noWebLists;
  AreaScanResult result = scanArea(area, config, ListScanTarget{tempInf, ntempInf, 0, true, top, noWebLists});
  CHECK(tempInf.close() && ntempInf.close());
  for (const TopDownloadsEntry& place : top.places) CHECK(place.text.size() <= 70);
  std::string written;
  CHECK(heraldo::fuzz::readBytes(scratchDir() + "/TEMP.INF", written));
  std::uint32_t described = 0;
  for (const std::string& name : areaFiles()) {
    std::optional<std::size_t> line = bbs.descriptionLine(name);
    if (!line || bbs.line(*line).find(' ') == std::string::npos) continue;
    ++described;
    CHECK(written.find("\r\n" + upperCase(name) + " ") != std::string::npos);
  }
  CHECK(result.written == described);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The scan's progress lines would only slow the fuzzer down.
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  if (size < 4) return 0;
  Config config;
  config.space = data[0];
  config.counter = (data[1] & 1) == 0;
  config.forcemulti = (data[1] & 2) != 0;
  config.loradir = scratchDir() + "/";
  config.filebasedir = scratchDir() + "/";
  const bool marker = (data[1] & 4) != 0;
  const unsigned counterWidth = config.counter ? config.space : 0;
  EntryFile file;
  file.size = static_cast<std::uint32_t>(data[2]) << (data[1] >> 3);
  file.dosDate = static_cast<std::uint16_t>(data[3] * 257u);

  const std::string path = scratchDir() + "/area/FILES.BBS";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 4, 1, size - 4, f);
  std::fclose(f);

  FilesBbs bbs;
  int status = bbs.read(path).code();
  if (status == kErrFilesBbsTooLong) return 0;  // the scan would end the run with error 217
  CHECK(status == 0 && bbs.loaded());
  // The lines as the text reader gives them, each cut at a NUL.
  std::vector<std::string> lines;
  TextReader reader(path);
  for (std::string text; reader.readLine(text);) lines.push_back(text.substr(0, text.find('\0')));
  CHECK(bbs.lineCount() == lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    CHECK(bbs.line(i) == line);
    std::string_view name = std::string_view(line).substr(0, line.find(' '));
    if (name.empty()) continue;
    std::optional<std::size_t> first = bbs.descriptionLine(name);
    CHECK(first && *first <= i);
    std::string_view firstLine = bbs.line(*first);
    CHECK(equalsIgnoringCase(firstLine.substr(0, firstLine.find(' ')), name));
    if (line.find(' ') == std::string::npos) continue;

    std::string_view description = descriptionOf(line, config.counter, config.space);
    (void)downloadCount(description);
    CHECK(topDownloadsText(upperCase(name), description).size() <= 70);
    checkPieces(description, counterWidth);
    file.name = upperCase(name);
    checkEntry(file, marker, description, counterWidth, bbs.continuationLines(i, config.forcemulti));
  }
  scanSmallArea(config, bbs);
  return 0;
}
