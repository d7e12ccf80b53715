/*
 * Renders the table's filled places as numbered rows between a titled top and a bottom rule.
 */
#include "lists/top_downloads_report.h"

#include "lists/report_box.h"

namespace heraldo {

std::string topDownloadsReport(const TopDownloadsTable& table) {
  using namespace box;
  std::string text = "\n\n\n";
  text += topWithTitle("Top Downloaded Files");
  text += kDoubleLeft + std::string(76, kDouble) + kDoubleRight + "\n";
  for (std::size_t place = 0; place < table.places.size(); ++place) {
    const TopDownloadsEntry& entry = table.places[place];
    // Filled places come first; an empty one (count 0) is not shown.
    if (entry.count == 0) continue;
    // 1+1+2+2+71 = 77 columns precede the closing bar, which puts it under the box's corner; a
    // longer text would push it right.
    text += std::string(1, kVertical) + " " + rightAligned(place + 1, 2) + ". " +
            leftAligned(entry.text, 71) + kVertical + " \n";
  }
  text += kBottomLeft + std::string(76, kHorizontal) + kBottomRight + "\n";
  return text;
}

}  // namespace heraldo
