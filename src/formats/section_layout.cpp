#include "formats/section_layout.h"

#include <string>

namespace heraldo {
namespace {

constexpr std::size_t kRuleWidth = 76;

std::string_view withoutIndent(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

bool isRule(std::string_view line) {
  std::string_view rule = withoutIndent(line);
  return rule.size() == kRuleWidth && rule.find_first_not_of('=') == std::string_view::npos;
}

bool isAreaLine(std::string_view line) { return withoutIndent(line).starts_with("Area: "); }

}  // namespace

void writeAreaSectionHeader(TextWriter& out, const AreaRecord& area, bool forceHeaderLeft) {
  const std::string rule(kRuleWidth, '=');
  std::string tag = area.tag;
  if (tag.size() < 12) tag.resize(12, ' ');
  std::string text = "\n\n";
  if (!forceHeaderLeft) text += "  ";
  text += rule + "\n";
  if (!forceHeaderLeft) text += "     ";
  text += "Area: " + tag + "      " + area.description.substr(0, 49) + "\n";
  if (!forceHeaderLeft) text += "  ";
  text += rule + "\n\n";
  out.write(text);
}

bool isAreaHeaderCore(const std::vector<std::string>& lines, std::size_t i) {
  return i + 2 < lines.size() && isRule(lines[i]) && isAreaLine(lines[i + 1]) &&
         isRule(lines[i + 2]);
}

bool startsListEntry(std::string_view line) { return !line.empty() && line[0] != ' '; }

}  // namespace heraldo
