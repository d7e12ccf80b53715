#pragma once
// A small board for tests of the area side: SYSFILE.DAT records, a
// HERALDO.CFG, and heraldo run on it. Used by the tests only.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/area_record.h"
#include "test_support.h"

namespace heraldo::test {

// One 640-byte SYSFILE.DAT record; the bytes the reader does not take are
// 0xEE, so that a field read past its end shows.
inline std::string sysfileRecord(const AreaRecord& area) {
  std::string r(kAreaRecordSize, '\xEE');
  auto text = [&](std::size_t offset, std::size_t width, const std::string& value) {
    std::string field = value.substr(0, width);
    if (field.size() < width) field.resize(width, '\0');
    r.replace(offset, width, field);
  };
  auto number = [&](std::size_t offset, std::int16_t value) {
    r[offset] = static_cast<char>(value & 0xFF);
    r[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
  };
  text(0, kAreaDescriptionWidth, area.description);
  number(70, area.areaNumber);
  text(112, kAreaDownloadPathWidth, area.downloadPath);
  number(203, area.groupNumber);
  r[210] = static_cast<char>(area.accessLevel);
  text(235, kAreaTagWidth, area.tag);
  r[533] = static_cast<char>(area.cdrom);
  return r;
}

inline AreaRecord boardArea(const std::string& tag, std::int16_t number, const std::string& downloadPath,
                            std::int16_t group = 1, std::uint8_t level = 64, std::uint8_t cdrom = 0) {
  AreaRecord area;
  area.description = tag + " area";
  area.areaNumber = number;
  area.downloadPath = downloadPath;
  area.groupNumber = group;
  area.accessLevel = level;
  area.tag = tag;
  area.cdrom = cdrom;
  return area;
}

// A board in a temporary directory: lora/ (SYSFILE.DAT), fb/ (filebasedir),
// files/ (area directories), msg/ (a *.MSG message area).
class Board {
 public:
  Board() {
    makeDirs(dir / "lora");
    makeDirs(dir / "fb");
    makeDirs(dir / "msg");
  }

  void sysfile(const std::vector<AreaRecord>& areas) {
    std::string bytes;
    for (const AreaRecord& a : areas) bytes += sysfileRecord(a);
    writeFile(dir / "lora/SYSFILE.DAT", bytes);
  }

  // HERALDO.CFG with the system lines, then `rest` (groups and switches).
  void config(const std::string& rest) {
    writeFile(dir / "HERALDO.CFG",
              "Address 2:245/100\nSysop Joe Sysop\nTo All\nOrigin Test Board\n"
              "LoraDir " + dir.path() + "/lora\nFilebaseDir " + dir.path() + "/fb\n" +
              "Area " + dir.path() + "/msg\n" + rest);
  }

  // A file of an area directory under files/.
  void file(const std::string& relative, std::size_t size = 100) {
    writeFile(dir / ("files/" + relative), std::string(size, 'x'));
  }

  RunResult run(const std::string& command) {
    RunOptions options;
    options.cwd = dir.path();
    return runProgram(heraldoExe(), {command}, options);
  }

  TempDir dir;
};

}  // namespace heraldo::test
