#pragma once
// A group's section file (TEMP.INF, laid out as formats/section_layout.h
// says) seen as the units an announcement may be cut between.
//
// Invariant: the units partition the file's lines in order, so that the
// units' texts put one after the other give the whole file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace heraldo {

struct SectionUnit {
  static constexpr std::size_t kNoArea = static_cast<std::size_t>(-1);
  // The area section header in front of the area's first entry, otherwise
  // empty; lines end in CR.
  std::string opening;
  // One entry (or, before the first entry, whatever lines stand there).
  std::string entry;
  // Index into SectionFile::areaHeaders; kNoArea before the first header.
  std::size_t area = kNoArea;

  std::size_t size() const { return opening.size() + entry.size(); }
};

struct SectionFile {
  std::vector<std::string> areaHeaders;
  std::vector<SectionUnit> units;

  // The file as one message block: every line with CR, then the closing
  // empty line of the copy.
  std::string wholeBlock() const;
};

SectionFile parseSectionLines(const std::vector<std::string>& lines);

// False when the file cannot be opened.
bool readSectionFile(std::string_view boardPath, SectionFile& section);

}  // namespace heraldo
