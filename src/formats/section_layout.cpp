/*
 * Writes the header of an area section and recognises its lines when a list is read back. The full
 * header test ignores indents and so accepts both layouts, while the test for a single area line
 * insists on the indent.
 */
#include "formats/section_layout.h"

#include <string>

namespace heraldo {
namespace {

constexpr std::size_t kRuleWidth = 76;
constexpr std::size_t kTagWidth = 12;
constexpr std::size_t kDescriptionWidth = 49;
// The indents of the rules and of the "Area: " line (none with forceheaderleft).
constexpr std::string_view kRuleIndent = "  ";
constexpr std::string_view kAreaLineIndent = "     ";
constexpr std::string_view kAreaLabel = "Area: ";

std::string_view withoutIndent(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  // A line of spaces alone has no start, and substr would throw on npos.
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

bool isRule(std::string_view line) {
  std::string_view rule = withoutIndent(line);
  return rule.size() == kRuleWidth && rule.find_first_not_of('=') == std::string_view::npos;
}

bool isAreaLine(std::string_view line) { return withoutIndent(line).starts_with(kAreaLabel); }

}  // namespace

void writeAreaSectionHeader(TextWriter& out, const AreaRecord& area, bool forceHeaderLeft) {
  const std::string rule(kRuleWidth, '=');
  std::string tag = area.tag;
  // UTILS is padded to 12 characters; a longer tag stays whole and pushes the description to the
  // right.
  if (tag.size() < kTagWidth) tag.resize(kTagWidth, ' ');
  std::string text = "\n\n";
  if (!forceHeaderLeft) text += kRuleIndent;
  text += rule + "\n";
  if (!forceHeaderLeft) text += kAreaLineIndent;
  text += kAreaLabel;
  text += tag + "      " + area.description.substr(0, kDescriptionWidth) + "\n";
  if (!forceHeaderLeft) text += kRuleIndent;
  text += rule + "\n\n";
  out.write(text);
}

bool isAreaHeaderCore(const std::vector<std::string>& lines, std::size_t i) {
  // Adding to i rather than subtracting from size() avoids unsigned wrap-around on lists shorter
  // than two lines.
  return i + 2 < lines.size() && isRule(lines[i]) && isAreaLine(lines[i + 1]) &&
         isRule(lines[i + 2]);
}

bool startsListEntry(std::string_view line) { return !line.empty() && line[0] != ' '; }

bool continuesListEntry(std::string_view line) { return !line.empty() && line[0] == ' '; }

bool isIndentedAreaLine(std::string_view line) {
  // Exactly five spaces match: with six, the remainder starts with a space and fails.
  return line.starts_with(kAreaLineIndent) &&
         line.substr(kAreaLineIndent.size()).starts_with(kAreaLabel);
}

std::string_view areaLineText(std::string_view line) { return withoutIndent(line); }

}  // namespace heraldo
