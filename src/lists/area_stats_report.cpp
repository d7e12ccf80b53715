/*
 * Builds the report as one string from top to bottom, summing the totals while the entry rows are
 * added. Rules and rows come from separate helpers, so their widths must agree: 58, 7 and 9
 * characters between the bars.
 */
#include "lists/area_stats_report.h"

#include <cstdint>

#include "lists/report_box.h"

namespace heraldo {
namespace {

using namespace box;

// A rule across the three columns: 58, 7 and 9 fill characters.
std::string columnRule(char left, char fill, char cross, char right) {
  return left + std::string(58, fill) + cross + std::string(7, fill) + cross +
         std::string(9, fill) + right + "\n";
}

// The "Files" and "Size/kb" cells that close a row.
std::string numberCells(std::uint32_t files, std::uint32_t sizeKb) {
  // Six digits and a blank fill the 7-wide column, eight and a blank the 9-wide one.
  return std::string(1, kVertical) + rightAligned(files, 6) + " " + kVertical +
         rightAligned(sizeKb, 8) + " " + kVertical + "\n";
}

}  // namespace

std::string areaStatsReport(const AreaStatsTable& table) {
  std::string text = "\n\n\n";
  text += topWithTitle("File Area Statistics");
  text += columnRule(kTeeLeft, kHorizontal, kTeeDown, kTeeRight);
  // The width of 59 includes the left bar, which puts the next one in column 60.
  text += leftAligned(std::string(1, kVertical) + " File Area", 59) + kVertical + " Files " +
          kVertical + " Size/kb " + kVertical + "\n";
  text += columnRule(kDoubleLeft, kDouble, kDoubleCross, kDoubleRight);
  std::uint32_t totalFiles = 0;
  std::uint32_t totalSizeKb = 0;  // a 32-bit sum, as the sizes are
  for (const AreaStatsEntry& entry : table.entries) {
    std::string_view description = entry.description;
    // Bar, blank and 57 padded characters again make 59; cutting the description at 56 leaves a
    // blank before the next bar.
    text += std::string(1, kVertical) + " " + leftAligned(description.substr(0, 56), 57) +
            numberCells(entry.fileCount, entry.sizeKb);
    totalFiles += entry.fileCount;
    totalSizeKb += entry.sizeKb;
  }
  text += columnRule(kDoubleLeft, kDouble, kDoubleCross, kDoubleRight);
  text += leftAligned(std::string(1, kVertical) + " Total", 59) +
          numberCells(totalFiles, totalSizeKb);
  text += columnRule(kBottomLeft, kHorizontal, kTeeUp, kBottomRight);
  text += "\n";
  return text;
}

}  // namespace heraldo
