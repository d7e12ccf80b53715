// mksysfile: writes a LoraBBS SYSFILE.DAT from a plain-text area table, so
// that test and sample boards are made from readable sources.
//
//   mksysfile <table> <SYSFILE.DAT>
//
// One area per line, fields separated by '|':
//   number | group | level | cdrom | tag | download path | description
// The level is a number or a privilege word (Twit, Disgrace, Limited,
// Normal, Worthy, Privil, Favored, Extra, Clerk, Asstsysop, Sysop, Hidden:
// only the first letter counts). Empty lines and lines starting with '#'
// are skipped.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/area_record.h"
#include "platform/ascii_case.h"
#include "platform/binary_file.h"
#include "platform/text_file.h"
#include "config/config_reader.h"

namespace {

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> splitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t bar = line.find('|', start);
    fields.push_back(trim(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start)));
    if (bar == std::string::npos || fields.size() == 7) break;
    start = bar + 1;
  }
  if (fields.size() == 7) {  // the description keeps any further bars
    std::size_t sixth = 0;
    for (int i = 0; i < 6; ++i) sixth = line.find('|', sixth) + 1;
    fields[6] = trim(line.substr(sixth));
  }
  return fields;
}

bool parseNumber(const std::string& text, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtol(text.c_str(), &end, 10);
  return end && *end == '\0';
}

std::uint8_t parseLevel(const std::string& text) {
  long number;
  if (parseNumber(text, number)) return static_cast<std::uint8_t>(number);
  return heraldo::levelFromWord(heraldo::lowerCase("x " + text));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mksysfile <area table> <SYSFILE.DAT>\n");
    return 2;
  }
  heraldo::TextReader table(argv[1]);
  if (!table.isOpen()) {
    std::fprintf(stderr, "mksysfile: cannot read %s\n", argv[1]);
    return 1;
  }
  heraldo::BinaryFile out;
  if (!out.open(argv[2], heraldo::BinaryFile::Mode::CreateTruncate)) {
    std::fprintf(stderr, "mksysfile: cannot create %s\n", argv[2]);
    return 1;
  }
  std::string line;
  int lineNumber = 0, areas = 0;
  while (table.readLine(line)) {
    ++lineNumber;
    if (trim(line).empty() || trim(line)[0] == '#') continue;
    std::vector<std::string> f = splitFields(line);
    long number, group, cdrom;
    if (f.size() != 7 || !parseNumber(f[0], number) || !parseNumber(f[1], group) ||
        !parseNumber(f[3], cdrom)) {
      std::fprintf(stderr, "mksysfile: %s line %d: expected number|group|level|cdrom|tag|path|description\n",
                   argv[1], lineNumber);
      return 1;
    }
    heraldo::AreaRecord area;
    area.areaNumber = static_cast<std::int16_t>(number);
    area.groupNumber = static_cast<std::int16_t>(group);
    area.accessLevel = parseLevel(f[2]);
    area.cdrom = static_cast<std::uint8_t>(cdrom);
    area.tag = f[4];
    area.downloadPath = f[5];
    area.description = f[6];
    auto record = heraldo::encodeSysfileRecord(area);
    out.write(record.data(), record.size());
    ++areas;
  }
  if (!out.close()) {
    std::fprintf(stderr, "mksysfile: writing %s failed\n", argv[2]);
    return 1;
  }
  std::printf("%d area%s written to %s\n", areas, areas == 1 ? "" : "s", argv[2]);
  return 0;
}
