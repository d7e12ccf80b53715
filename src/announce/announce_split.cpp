/*
 * Packs section file units into parts of limited size and numbers their subjects. unit gathers
 * text in current_ and emits it when the next unit would not fit; end must follow to hand over the
 * rest.
 */
#include "announce/announce_split.h"

namespace heraldo {

std::string cutBlock(std::string_view block, std::size_t max) {
  if (block.size() <= max) return std::string(block);
  if (max == 0) return {};
  // Starting at max - 1 keeps the CR itself within the limit: "ab\rcd\r" with 5 finds index 2 and
  // keeps three bytes.
  std::size_t lastEnd = block.rfind('\r', max - 1);
  if (lastEnd != std::string_view::npos) return std::string(block.substr(0, lastEnd + 1));
  return std::string(block.substr(0, max - 1)) + '\r';
}

void BlockSplitter::unit(const SectionUnit& unit, const std::string& areaHeader) {
  std::string text = unit.opening + unit.entry;
  if (!current_.empty() && current_.size() + text.size() > space_) {
    emit_(current_ + '\r');
    emitted_ = true;
    current_.clear();
  }
  if (current_.empty()) {
    // A part that starts inside an area shows which area it is.
    if (unit.opening.empty() && unit.inArea) text = areaHeader + text;
    text = cutBlock(text, space_);
  }
  current_ += text;
}

void BlockSplitter::end() {
  if (!current_.empty() || !emitted_) emit_(current_ + '\r');
  current_.clear();
  emitted_ = true;
}

std::string partSubject(std::string_view subject, std::size_t part, std::size_t parts,
                        std::size_t width) {
  if (parts <= 1) return std::string(subject);
  std::string suffix = " (" + std::to_string(part) + "/" + std::to_string(parts) + ")";
  // A suffix as wide as the field leaves nothing of the subject.
  std::size_t keep = suffix.size() < width ? width - suffix.size() : 0;
  return std::string(subject.substr(0, keep)) + suffix;
}

}  // namespace heraldo
