/*
 * Renders both reports from small tables and compares the text with boxes spelled out as raw code
 * page 437 bytes, so a wrong drawing constant cannot hide behind itself. Whole reports are
 * compared where the layout is short; otherwise the text is split into lines and single rows or
 * bar columns are checked.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "lists/area_stats_report.h"
#include "lists/top_downloads_report.h"

namespace heraldo {
namespace {

std::string repeat(const char* piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string spaces(int n) { return std::string(n, ' '); }

// The '\n' that ends the text opens no further line: "a\n\n" gives two entries, "a" and an empty
// one.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The title line is 1 bar, 1 space, 20 letters and 55 spaces, 77 in all, before its closing bar.
const std::string kTopBoxStart = "\n\n\n\xDA" + repeat("\xC4", 76) + "\xBF\n" +
                                 "\xB3 Top Downloaded Files" + spaces(55) + "\xB3\n" + "\xC6" +
                                 repeat("\xCD", 76) + "\xB5\n";
const std::string kTopBoxEnd = "\xC0" + repeat("\xC4", 76) + "\xD9\n";

TEST(TopDownloadsReport, EmptyTableGivesTheBoxWithoutRows) {
  EXPECT_EQ(topDownloadsReport(TopDownloadsTable{}), kTopBoxStart + kTopBoxEnd);
}

TEST(TopDownloadsReport, FilledPlacesAreNumberedRowsOf79Characters) {
  TopDownloadsTable table;
  // Offered in any order; the table keeps them in falling order of count.
  const std::pair<const char*, int> files[] = {{"A.ZIP         [5] five", 5},
                                               {"B.ZIP         [90] ninety", 90},
                                               {"C.ZIP         [12] twelve", 12},
                                               {"D.ZIP         [7] seven", 7},
                                               {"E.ZIP         [30] thirty", 30}};
  for (const auto& [text, count] : files) table.offer(text, count);
  // 70 characters in a field of 71.
  table.offer(std::string(70, 'L'), 1);  // the longest text: the field still has a space

  std::string expected = kTopBoxStart;
  // The text has 25 characters and 46 spaces fill the field of 71. With the bar, the number and ".
  // " before it and the bar and space after it, the row is 79 wide.
  expected += "\xB3  1. B.ZIP         [90] ninety" + spaces(46) + "\xB3 \n";
  expected += "\xB3  2. E.ZIP         [30] thirty" + spaces(46) + "\xB3 \n";
  expected += "\xB3  3. C.ZIP         [12] twelve" + spaces(46) + "\xB3 \n";
  expected += "\xB3  4. D.ZIP         [7] seven" + spaces(48) + "\xB3 \n";
  expected += "\xB3  5. A.ZIP         [5] five" + spaces(49) + "\xB3 \n";
  expected += "\xB3  6. " + std::string(70, 'L') + " \xB3 \n";
  expected += kTopBoxEnd;
  EXPECT_EQ(topDownloadsReport(table), expected);
}

TEST(TopDownloadsReport, TwoDigitPlaceNumbersFillTheirColumn) {
  TopDownloadsTable table;
  // 25 offers for 20 places: counts 25 down to 6 stay, 5 to 1 drop out.
  for (int count = 1; count <= 25; ++count) table.offer("F" + std::to_string(count), count);
  std::vector<std::string> lines = linesOf(topDownloadsReport(table));
  ASSERT_EQ(lines.size(), 3u + 3 + 20 + 1);
  EXPECT_EQ(lines[6], "\xB3  1. F25" + spaces(68) + "\xB3 ");
  EXPECT_EQ(lines[25], "\xB3 20. F6" + spaces(69) + "\xB3 ");
}

// The three columns are 58, 7 and 9 wide; with the two crossings between them they fill the 76 of
// the top rule.
const std::string kStatsBoxStart =
    "\n\n\n\xDA" + repeat("\xC4", 76) + "\xBF\n" + "\xB3 File Area Statistics" + spaces(55) +
    "\xB3\n" + "\xC3" + repeat("\xC4", 58) + "\xC2" + repeat("\xC4", 7) + "\xC2" +
    repeat("\xC4", 9) + "\xB4\n" + "\xB3 File Area" + spaces(48) + "\xB3 Files \xB3 Size/kb \xB3\n";
const std::string kStatsDoubleRule = "\xC6" + repeat("\xCD", 58) + "\xD8" + repeat("\xCD", 7) +
                                     "\xD8" + repeat("\xCD", 9) + "\xB5\n";
const std::string kStatsBoxEnd = "\xC0" + repeat("\xC4", 58) + "\xC1" + repeat("\xC4", 7) +
                                 "\xC1" + repeat("\xC4", 9) + "\xD9\n\n";

// With no rows between them, the two double rules meet.
TEST(AreaStatsReport, EmptyTableShowsZeroTotals) {
  std::string expected = kStatsBoxStart + kStatsDoubleRule + kStatsDoubleRule + "\xB3 Total" +
                         spaces(52) + "\xB3     0 \xB3       0 \xB3\n" + kStatsBoxEnd;
  EXPECT_EQ(areaStatsReport(AreaStatsTable{}), expected);
}

TEST(AreaStatsReport, RowsCutLongDescriptionsAndWideNumbersPushRight) {
  const std::string sixty = "Sixty characters of area description, far more than fits!!!!";
  ASSERT_EQ(sixty.size(), 60u);
  AreaStatsTable table;
  // The fields are description, kilobytes, files; the report prints the files first.
  table.append({"Utilities", 1234, 12});
  table.append({sixty, 99999999, 5});        // eight digits fill the column
  table.append({"Huge", 123456789, 70000});  // nine digits push the row right

  std::string expected = kStatsBoxStart + kStatsDoubleRule;
  expected += "\xB3 Utilities" + spaces(48) + "\xB3    12 \xB3    1234 \xB3\n";
  // The description is cut to 56 characters. The bar and the digits stay separate literals because
  // a hex escape runs on as long as hex digits follow: "\xB39" would be one escape.
  expected += "\xB3 " + sixty.substr(0, 56) + " \xB3     5 \xB3" + "99999999 \xB3\n";
  // Nine digits take one column more than the field has, so the closing bar moves one to the
  // right.
  expected += "\xB3 Huge" + spaces(53) + "\xB3 70000 \xB3" + "123456789 \xB3\n";
  expected += kStatsDoubleRule;
  // 70017 files: the total is not cut to 16 bits.
  expected += "\xB3 Total" + spaces(52) + "\xB3 70017 \xB3" + "223458022 \xB3\n";
  expected += kStatsBoxEnd;
  EXPECT_EQ(areaStatsReport(table), expected);
}

TEST(AreaStatsReport, BarsOfEveryRowStandUnderTheHeading) {
  AreaStatsTable table;
  table.append({"", 0, 0});
  table.append({std::string(69, 'x'), 4294967295u, 99999});
  table.append({"a", 1, 1});
  std::vector<std::string> lines = linesOf(areaStatsReport(table));
  // From the first column rule to the bottom rule; the ten-digit row is wider.
  ASSERT_EQ(lines.size(), 15u);
  for (std::size_t i = 5; i <= 13; ++i) {
    if (i == 9) {
      EXPECT_EQ(lines[i].size(), 80u);  // ten digits: two columns further
      continue;
    }
    SCOPED_TRACE(i);
    ASSERT_EQ(lines[i].size(), 78u);
    // Columns count from 1: the bar at 1, then 1+58+1 = 60, 60+7+1 = 68 and 68+9+1 = 78. Corners
    // and crossings are accepted as well as plain bars.
    for (std::size_t column : {1u, 60u, 68u, 78u})
      EXPECT_NE(std::string("\xB3\xC3\xC2\xB4\xC6\xD8\xB5\xC0\xC1\xD9").find(lines[i][column - 1]),
                std::string::npos)
          << "column " << column;
  }
}

}  // namespace
}  // namespace heraldo
