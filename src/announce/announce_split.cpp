#include "announce/announce_split.h"

namespace heraldo {

std::string cutBlock(std::string_view block, std::size_t max) {
  if (block.size() <= max) return std::string(block);
  if (max == 0) return {};
  std::size_t lastEnd = block.rfind('\r', max - 1);
  if (lastEnd != std::string_view::npos) return std::string(block.substr(0, lastEnd + 1));
  return std::string(block.substr(0, max - 1)) + '\r';
}

std::vector<std::string> splitFileBlocks(const SectionFile& section, std::size_t room) {
  const std::size_t space = room - 1;  // the closing empty line of every block
  std::vector<std::string> blocks;
  std::string current;
  for (const SectionUnit& unit : section.units) {
    std::string text = unit.opening + unit.entry;
    if (!current.empty() && current.size() + text.size() > space) {
      blocks.push_back(current + '\r');
      current.clear();
    }
    if (current.empty()) {
      // A part that starts inside an area shows which area it is.
      if (unit.opening.empty() && unit.area != SectionUnit::kNoArea)
        text = section.areaHeaders[unit.area] + text;
      text = cutBlock(text, space);
    }
    current += text;
  }
  if (!current.empty() || blocks.empty()) blocks.push_back(current + '\r');
  return blocks;
}

std::string partSubject(std::string_view subject, std::size_t part, std::size_t parts,
                        std::size_t width) {
  if (parts <= 1) return std::string(subject);
  std::string suffix = " (" + std::to_string(part) + "/" + std::to_string(parts) + ")";
  std::size_t keep = suffix.size() < width ? width - suffix.size() : 0;
  return std::string(subject.substr(0, keep)) + suffix;
}

}  // namespace heraldo
