#include "formats/section_layout.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace heraldo {
namespace {

std::string headerText(const AreaRecord& area, bool left) {
  test::TempDir dir;
  TextWriter out;
  EXPECT_TRUE(out.create(dir / "s.txt"));
  writeAreaSectionHeader(out, area, left);
  EXPECT_TRUE(out.close());
  return test::readFile(dir / "s.txt");
}

TEST(SectionHeader, DefaultLayoutIndentsAndCutsDescription) {
  AreaRecord area;
  area.tag = "UTILS";
  area.description = std::string(60, 'd');
  const std::string rule(76, '=');
  EXPECT_EQ(headerText(area, false), "\r\n\r\n  " + rule + "\r\n     Area: UTILS             " +
                                         std::string(49, 'd') + "\r\n  " + rule + "\r\n\r\n");
}

TEST(SectionHeader, LongTagPushesDescriptionAndLeftLayoutHasNoIndent) {
  AreaRecord area;
  area.tag = "ABCDEFGHIJKLMNO";  // 15 characters: written whole
  area.description = "Games";
  const std::string rule(76, '=');
  EXPECT_EQ(headerText(area, true),
            "\r\n\r\n" + rule + "\r\nArea: ABCDEFGHIJKLMNO      Games\r\n" + rule + "\r\n\r\n");
}

}  // namespace
}  // namespace heraldo
