#include "announce/section_file.h"

#include "announce/text_blocks.h"
#include "formats/section_layout.h"

namespace heraldo {
namespace {

// Moves the empty lines at the end of `text` (lines ending in CR) to the
// returned string: they belong to the section header that follows.
std::string takeTrailingEmptyLines(std::string& text) {
  std::size_t keep = text.size();
  while (keep >= 2 && text[keep - 1] == '\r' && text[keep - 2] == '\r') --keep;
  if (keep == 1 && text[0] == '\r') keep = 0;
  std::string empties = text.substr(keep);
  text.resize(keep);
  return empties;
}

}  // namespace

std::string SectionFile::wholeBlock() const {
  std::string block;
  for (const SectionUnit& unit : units) block += unit.opening + unit.entry;
  return block + '\r';
}

SectionFile parseSectionLines(const std::vector<std::string>& lines) {
  SectionFile section;
  SectionUnit current;
  auto finishUnit = [&] {
    if (current.size() > 0) section.units.push_back(current);
    current = SectionUnit{{}, {}, current.area};
  };
  std::size_t i = 0;
  while (i < lines.size()) {
    if (isAreaHeaderCore(lines, i)) {
      std::string header = takeTrailingEmptyLines(current.entry);
      finishUnit();
      for (std::size_t end = i + 3; i < end; ++i) header += lines[i] + '\r';
      while (i < lines.size() && lines[i].empty()) header += lines[i++] + '\r';
      section.areaHeaders.push_back(header);
      current.opening = header;
      current.area = section.areaHeaders.size() - 1;
      continue;
    }
    if (startsListEntry(lines[i]) && !current.entry.empty()) finishUnit();
    current.entry += lines[i++] + '\r';
  }
  finishUnit();
  return section;
}

bool readSectionFile(std::string_view boardPath, SectionFile& section) {
  std::vector<std::string> lines;
  Status problem;
  if (!readMessageLines(boardPath, lines, problem)) return false;
  section = parseSectionLines(lines);
  return true;
}

}  // namespace heraldo
