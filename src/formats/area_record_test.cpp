/*
 * Encodes one area, checks two raw bytes, then decodes it and compares the fields.
 */
#include "formats/area_record.h"

#include <gtest/gtest.h>



namespace heraldo {
namespace {

TEST(SysfileWriter, RoundTripsThroughTheReaderAndCutsLongText) {
  AreaRecord area;
  // 100 characters in a 70-byte field come back as 69 and the NUL.
  area.description = std::string(100, 'd');
  area.areaNumber = -2;
  area.downloadPath = "C:\\FILES\\UTILS\\";
  // Two different bytes, so that a swapped order would show.
  area.groupNumber = 0x1234;
  area.accessLevel = 176;
  area.tag = "UTILS";
  area.cdrom = 1;
  auto bytes = encodeSysfileRecord(area);
  EXPECT_EQ(bytes[203], 0x34);  // the group number at its odd offset, low byte first
  EXPECT_EQ(bytes[204], 0x12);
  AreaRecord back = decodeSysfileRecord(bytes.data());
  EXPECT_EQ(back.description, std::string(69, 'd'));
  EXPECT_EQ(back.areaNumber, -2);
  EXPECT_EQ(back.downloadPath, area.downloadPath);
  EXPECT_EQ(back.groupNumber, 0x1234);
  EXPECT_EQ(back.accessLevel, 176);
  EXPECT_EQ(back.tag, "UTILS");
  EXPECT_EQ(back.cdrom, 1);
}

}  // namespace
}  // namespace heraldo
