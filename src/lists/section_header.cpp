/*
 * Builds the header as one text and hands it to the writer in a single call.
 */
#include "lists/section_header.h"

#include <string>

namespace heraldo {

void writeAreaSectionHeader(TextWriter& out, const AreaRecord& area, bool forceHeaderLeft) {
  const std::string rule(76, '=');
  std::string tag = area.tag;
  // A longer tag stays whole.
  if (tag.size() < 12) tag.resize(12, ' ');
  std::string text = "\n\n";
  if (!forceHeaderLeft) text += "  ";
  text += rule + "\n";
  if (!forceHeaderLeft) text += "     ";
  // Indented with a 12-character tag: 5+6+12+6+49 = 78, where the rule ends.
  text += "Area: " + tag + "      " + area.description.substr(0, 49) + "\n";
  if (!forceHeaderLeft) text += "  ";
  text += rule + "\n\n";
  out.write(text);
}

}  // namespace heraldo
