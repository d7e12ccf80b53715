#include "announce/section_file.h"

#include <vector>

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

constexpr std::size_t kHeaderCoreLines = 3;

}  // namespace

void SectionParser::line(std::string text) {
  window_.push_back(std::move(text));
  if (window_.size() == kHeaderCoreLines) decideFirst();
}

void SectionParser::end() {
  while (!window_.empty()) {
    plainLine(std::move(window_.front()));
    window_.pop_front();
  }
  finishUnit();
}

// The first line of a full window: a section header's first line, or a
// line of the unit being read.
void SectionParser::decideFirst() {
  const std::vector<std::string> core(window_.begin(), window_.end());
  if (!isAreaHeaderCore(core, 0)) {
    plainLine(std::move(window_.front()));
    window_.pop_front();
    return;
  }
  std::string header = takeTrailingEmptyLines(current_.entry);
  finishUnit();
  for (const std::string& text : core) header += text + '\r';
  window_.clear();
  current_.opening = header;
  current_.inArea = true;
  areaHeader_ = std::move(header);
  afterHeader_ = true;
}

void SectionParser::plainLine(std::string text) {
  if (afterHeader_ && text.empty()) {
    current_.opening += '\r';
    areaHeader_ += '\r';
    return;
  }
  afterHeader_ = false;
  if (startsListEntry(text) && !current_.entry.empty()) finishUnit();
  current_.entry += text + '\r';
}

void SectionParser::finishUnit() {
  if (current_.size() > 0) visit_(current_, areaHeader_);
  current_ = SectionUnit{{}, {}, current_.inArea};
}

bool forEachSectionUnit(std::string_view boardPath, const SectionUnitVisit& visit) {
  SectionParser parser(visit);
  Result<bool> read = forEachMessageLine(boardPath, [&parser](std::string line) { parser.line(std::move(line)); });
  if (!read || !*read) return false;
  parser.end();
  return true;
}

}  // namespace heraldo
