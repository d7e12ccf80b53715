/*
 * Tests SysfileReader on files built record by record in a temporary directory. readAll writes the
 * contents, opens them and collects areas until the reader ends; the restart and missing-file
 * tests drive a reader themselves.
 */
#include "areas/sysfile_reader.h"

#include <gtest/gtest.h>

#include "test_board.h"

namespace heraldo {
namespace {

// The last member of AreaRecord is left empty, as these tests do not look at it.
std::string record(const std::string& description, std::int16_t number, const std::string& path,
                   std::int16_t group, std::uint8_t level, const std::string& tag, std::uint8_t cdrom) {
  AreaRecord area{description, number, path, group, level, tag, cdrom, {}};
  return test::sysfileRecord(area);
}

class SysfileReaderTest : public ::testing::Test {
 protected:
  std::vector<AreaRecord> readAll(const std::string& contents) {
    test::writeFile(dir_ / "SYSFILE.DAT", contents);
    SysfileReader reader;
    EXPECT_TRUE(reader.open(dir_ / "SYSFILE.DAT"));
    std::vector<AreaRecord> areas;
    // Stops at a failure as well as at the end, so a failed read shows up as too few areas.
    for (AreaSource::Next next = reader.next(); next && *next; next = reader.next()) areas.push_back(**next);
    return areas;
  }
  test::TempDir dir_;
};

// 300 needs both bytes of the number (0x012C), and -2 shows that the sign survives.
TEST_F(SysfileReaderTest, FieldsAtTheirOffsets) {
  auto areas = readAll(record("Utilities", 300, "FILES\\UTIL\\", -2, 64, "UTILS", 1));
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].description, "Utilities");
  EXPECT_EQ(areas[0].areaNumber, 300);
  EXPECT_EQ(areas[0].downloadPath, "FILES\\UTIL\\");
  EXPECT_EQ(areas[0].groupNumber, -2);  // at the odd offset 203
  EXPECT_EQ(areas[0].accessLevel, 64);
  EXPECT_EQ(areas[0].tag, "UTILS");
  EXPECT_EQ(areas[0].cdrom, 1);
}

TEST_F(SysfileReaderTest, FieldsWithoutNulStopAtTheirEnd) {
  // Each text fills its field up to the next one: 0 + 70 is the area number, 112 + 91 = 203 the
  // group, 235 + 298 = 533 the CD-ROM byte. Reading too far would pick up those bytes.
  auto areas = readAll(record(std::string(70, 'D'), 1, std::string(91, 'P'), 1, 1, std::string(298, 'T'), 0));
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].description, std::string(70, 'D'));
  EXPECT_EQ(areas[0].downloadPath, std::string(91, 'P'));
  EXPECT_EQ(areas[0].tag, std::string(298, 'T'));
}

TEST_F(SysfileReaderTest, RecordCountAndShortLastRecord) {
  const std::string a = record("A", 1, "", 1, 16, "A", 0);
  const std::string b = record("B", 2, "", 1, 16, "B", 0);
  EXPECT_EQ(readAll("").size(), 0u);
  EXPECT_EQ(readAll(a + b).size(), 2u);
  // 1300 bytes hold two whole records, and the 20 left over are no area.
  EXPECT_EQ(readAll(a + b + std::string(20, 'x')).size(), 2u);
  EXPECT_EQ(readAll(a.substr(0, 639)).size(), 0u);
}

TEST_F(SysfileReaderTest, RecordOfZerosIsAreaZeroWithEmptyTag) {
  // A record of zeros is an area like others, not an end mark.
  auto areas = readAll(std::string(kAreaRecordSize, '\0'));
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].areaNumber, 0);
  EXPECT_EQ(areas[0].tag, "");
  EXPECT_EQ(areas[0].groupNumber, 0);
  EXPECT_EQ(areas[0].accessLevel, 0);
}

TEST_F(SysfileReaderTest, RestartYieldsTheFirstRecordAgain) {
  test::writeFile(dir_ / "SYSFILE.DAT", record("A", 1, "", 1, 16, "A", 0) + record("B", 2, "", 1, 16, "B", 0));
  SysfileReader reader;
  ASSERT_TRUE(reader.open(dir_ / "SYSFILE.DAT"));
  // Reads to the end first, so that restart has to come back from there.
  for (AreaSource::Next next = reader.next(); next && *next; next = reader.next()) {
  }
  reader.restart();
  AreaSource::Next first = reader.next();
  ASSERT_TRUE(first && *first);
  EXPECT_EQ((*first)->tag, "A");
}

TEST_F(SysfileReaderTest, MissingFileDoesNotOpen) {
  SysfileReader reader;
  EXPECT_EQ(reader.open(dir_ / "SYSFILE.DAT").message(),
            "Area definition file " + (dir_ / "SYSFILE.DAT") + " couldn't be opened.\n");
}

}  // namespace
}  // namespace heraldo
