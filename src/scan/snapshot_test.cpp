/*
 * Checks the snapshot format at two levels: first the functions that name, encode and decode a
 * single 23-byte record, then SnapshotFile, which opens a file of such records, answers whether a
 * file is known and appends new ones. The file tests often write raw bytes or close one
 * SnapshotFile and open another on the same path, so that what they ask about has really come from
 * disk. Record names are either whole, hashed or cut to 12 characters, and the tests pin down
 * which of these forms match each other.
 */
#include <gtest/gtest.h>

#include "scan/snapshot_file.h"
#include "formats/snapshot_record.h"
#include "test_support.h"

namespace heraldo {
namespace {

// The area number is taken as 16 unsigned bits and padded to at least three digits: 26 gives 01a,
// 4096 needs four digits, and -1 becomes ffff.
TEST(SnapshotRecord, PathNamesTheAreaInLowerCaseHex) {
  struct Case {
    std::int16_t area;
    const char* extension;
  } cases[] = {{0, "000"},    {1, "001"},     {10, "00a"},      {26, "01a"},    {255, "0ff"},
               {256, "100"},  {4096, "1000"}, {32767, "7fff"},  {-1, "ffff"},   {-32768, "8000"}};
  for (const Case& c : cases)
    EXPECT_EQ(snapshotPath("C:\\HERALDO\\", c.area), std::string("C:\\HERALDO\\FILEBASE.") + c.extension);
}

TEST(SnapshotRecord, LayoutByteByByte) {
  std::uint8_t bytes[kSnapshotRecordSize];
  // Filled with a value that is not zero, so that a padding byte the encoder failed to write would
  // show up as 0xAA.
  std::fill(std::begin(bytes), std::end(bytes), 0xAA);
  encodeSnapshotRecord(SnapshotRecord{"GAME.ZIP", 0x01020304, 0x1C82, 0x5A5B}, bytes);
  // The size starts at offset 15, the date at 19 and the time at 21, each with its low byte first;
  // all bytes between the name and the size are zero.
  const std::uint8_t expected[kSnapshotRecordSize] = {'G', 'A', 'M', 'E', '.', 'Z', 'I', 'P', 0, 0, 0, 0, 0,
                                                      0, 0, 0x04, 0x03, 0x02, 0x01, 0x82, 0x1C, 0x5B, 0x5A};
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 23), std::vector<std::uint8_t>(expected, expected + 23));
  SnapshotRecord back = decodeSnapshotRecord(bytes);
  EXPECT_EQ(back.name, "GAME.ZIP");
  EXPECT_EQ(back.size, 0x01020304u);
  EXPECT_EQ(back.dosDate, 0x1C82);
  EXPECT_EQ(back.dosTime, 0x5A5B);
}

TEST(SnapshotRecord, NamesOfTwelveCharactersOrFewerAreKeptWhole) {
  EXPECT_EQ(snapshotName("game.zip"), "GAME.ZIP");
  EXPECT_EQ(snapshotName("abcdefgh.zip"), "ABCDEFGH.ZIP");
  EXPECT_EQ(snapshotName("NO_DOT_12CHR"), "NO_DOT_12CHR");
  EXPECT_EQ(snapshotName("a"), "A");
  std::uint8_t bytes[kSnapshotRecordSize];
  // The name goes to the encoder without passing through snapshotName(), so it is cut to 12
  // characters and byte 12 stays the closing NUL.
  encodeSnapshotRecord(SnapshotRecord{"THIRTEEN_CHAR", 1, 2, 3}, bytes);  // never past the field
  EXPECT_EQ(bytes[12], 0);
  EXPECT_EQ(decodeSnapshotRecord(bytes).name, "THIRTEEN_CHA");
}

// The hashed form of a long name: 3 characters, '~', 8 hex digits of the
// FNV-1a hash of the whole upper-cased name (values worked out by hand).
TEST(SnapshotRecord, LongNamesTakeTheHashedForm) {
  struct Case {
    const char* name;
    const char* recorded;
  } cases[] = {{"a_long_host_name.txt", "A_L~F12E830A"},
               {"THIRTEEN_CHAR", "THI~40EC66D6"},
               {"thirteen_char", "THI~40EC66D6"},  // the case of the name does not count
               {"longfilename_a.zip", "LON~D8F51410"},
               {"longfilename_b.zip", "LON~548FAE8E"}};  // same first 12 characters, another name
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(snapshotName(c.name), c.recorded);
    std::uint8_t bytes[kSnapshotRecordSize];
    encodeSnapshotRecord(SnapshotRecord{snapshotName(c.name), 1, 2, 3}, bytes);
    // Three characters, the '~' and eight digits make exactly 12, so the hashed form fits the name
    // field uncut and passes as a sound record.
    EXPECT_TRUE(isSoundSnapshotRecord(bytes));
    EXPECT_EQ(decodeSnapshotRecord(bytes).name, c.recorded);
  }
  // What earlier versions recorded for a long name, still read.
  EXPECT_EQ(truncatedSnapshotName("a_long_host_name.txt"), "A_LONG_HOST_");
  EXPECT_EQ(truncatedSnapshotName("game.zip"), "GAME.ZIP");
}

class SnapshotFileTest : public ::testing::Test {
 protected:
  std::string path() { return dir_ / "FILEBASE.001"; }
  test::TempDir dir_;
};

TEST_F(SnapshotFileTest, MissingFileIsCreatedEmpty) {
  SnapshotFile snapshot;
  ASSERT_TRUE(snapshot.open(path()));
  EXPECT_EQ(snapshot.recordCount(), 0u);
  EXPECT_TRUE(snapshot.close());
  EXPECT_TRUE(test::exists(path()));
}

TEST_F(SnapshotFileTest, CannotBeOpenedBelowARegularFile) {
  // A regular file cannot act as a directory, so the path below it can be neither opened nor
  // created.
  test::writeFile(dir_ / "plain", "x");
  SnapshotFile snapshot;
  EXPECT_FALSE(snapshot.open(dir_ / "plain/FILEBASE.001"));
}

TEST_F(SnapshotFileTest, KnownTestNeedsNameSizeDateAndTime) {
  {
    // The inner scope ends the first SnapshotFile, so the one below has to read the record from
    // the file.
    SnapshotFile snapshot;
    ASSERT_TRUE(snapshot.open(path()));
    ASSERT_TRUE(snapshot.append({"GAME.ZIP", 100, 7, 8}));
    ASSERT_TRUE(snapshot.close());
  }
  SnapshotFile snapshot;
  ASSERT_TRUE(snapshot.open(path()));
  EXPECT_TRUE(snapshot.knows({"GAME.ZIP", 100, 7, 8}));
  EXPECT_TRUE(snapshot.knows({"game.zip", 100, 7, 8}));
  // From here each query differs from the record in one field only, which shows that no field is
  // left out of the comparison.
  EXPECT_FALSE(snapshot.knows({"GAME.ARJ", 100, 7, 8}));
  EXPECT_FALSE(snapshot.knows({"GAME.ZIP", 101, 7, 8}));
  EXPECT_FALSE(snapshot.knows({"GAME.ZIP", 100, 6, 8}));
  EXPECT_FALSE(snapshot.knows({"GAME.ZIP", 100, 7, 9}));
}

TEST_F(SnapshotFileTest, AppendedRecordsAreKnownAtOnce) {
  SnapshotFile snapshot;
  ASSERT_TRUE(snapshot.open(path()));
  // Asked before the append as well, so that the answer after it can only come from the new
  // record, without reopening the file.
  EXPECT_FALSE(snapshot.knows({"A_LONG_HOST_", 5, 1, 1}));
  ASSERT_TRUE(snapshot.append({"A_LONG_HOST_", 5, 1, 1}));
  EXPECT_TRUE(snapshot.knows({"A_LONG_HOST_", 5, 1, 1}));
  EXPECT_TRUE(snapshot.close());
  EXPECT_EQ(test::readFile(path()).size(), 23u);
}

TEST_F(SnapshotFileTest, DamagedTailIsIgnoredAndOverwrittenByTheNextRecord) {
  std::uint8_t record[kSnapshotRecordSize];
  encodeSnapshotRecord({"ONE.ZIP", 1, 2, 3}, record);
  std::string bytes(reinterpret_cast<char*>(record), sizeof record);
  // a whole record, then a partial one that would match TWO.ZIP if it were read
  encodeSnapshotRecord({"TWO.ZIP", 1, 2, 3}, record);
  // The file is 33 bytes long: one whole record and the first 10 bytes of another, enough to hold
  // the full name TWO.ZIP.
  test::writeFile(path(), bytes + std::string(reinterpret_cast<char*>(record), 10));
  {
    SnapshotFile snapshot;
    ASSERT_TRUE(snapshot.open(path()));
    EXPECT_EQ(snapshot.recordCount(), 1u);
    EXPECT_TRUE(snapshot.knows({"ONE.ZIP", 1, 2, 3}));
    ASSERT_TRUE(snapshot.append({"NEW.ZIP", 9, 9, 9}));
    ASSERT_TRUE(snapshot.close());
  }
  std::string after = test::readFile(path());
  // Two records of 23 bytes: the append went to offset 23, over the stray bytes. Written at the
  // old end, 33, the record would be out of step with every later read.
  ASSERT_EQ(after.size(), 46u);  // the new record starts at the record boundary
  SnapshotFile snapshot;
  ASSERT_TRUE(snapshot.open(path()));
  EXPECT_TRUE(snapshot.knows({"NEW.ZIP", 9, 9, 9}));
  EXPECT_FALSE(snapshot.knows({"TWO.ZIP", 1, 2, 3}));
}

// The defaults are the stamp of the long-name records in the tests below, so a call spells out
// size, date or time only where these matter.
FoundFile found(const std::string& name, std::uint32_t size = 5, std::uint16_t date = 1, std::uint16_t time = 1) {
  return FoundFile{name, size, date, time};
}

TEST_F(SnapshotFileTest, LongNamesSharingTwelveCharactersAreToldApart) {
  {
    SnapshotFile snapshot;
    ASSERT_TRUE(snapshot.open(path()));
    ASSERT_TRUE(snapshot.append({snapshotName("longfilename_a.zip"), 5, 1, 1}));
    ASSERT_TRUE(snapshot.close());
  }
  SnapshotFile snapshot;
  ASSERT_TRUE(snapshot.open(path()));
  EXPECT_TRUE(snapshot.knowsFound(found("longfilename_a.zip")));
  EXPECT_TRUE(snapshot.knowsFound(found("LONGFILENAME_A.ZIP")));
  EXPECT_FALSE(snapshot.knowsFound(found("longfilename_b.zip")));
  EXPECT_FALSE(snapshot.knowsFound(found("longfilename_a.zip", 6)));
  // This name and the next also shorten to LONGFILENAME, but the file holds LON~D8F51410, which
  // neither of them matches.
  EXPECT_FALSE(snapshot.knowsFound(found("longfilename_.zip")));
  EXPECT_FALSE(snapshot.knowsFound(found("longfilename")));
}

// A snapshot written before the hashed form holds long names by their first
// 12 characters: the files it knows stay known, under the same stamp only.
TEST_F(SnapshotFileTest, ASnapshotOfEarlierVersionsKeepsItsLongNamesKnown) {
  std::uint8_t record[kSnapshotRecordSize];
  std::string bytes;
  for (const SnapshotRecord& r : {SnapshotRecord{"LONGFILENAME", 5, 1, 1}, SnapshotRecord{"GAME.ZIP", 7, 2, 2}}) {
    encodeSnapshotRecord(r, record);
    bytes.append(reinterpret_cast<char*>(record), sizeof record);
  }
  test::writeFile(path(), bytes);
  SnapshotFile snapshot;
  ASSERT_TRUE(snapshot.open(path()));
  EXPECT_TRUE(snapshot.knowsFound(found("longfilename_a.zip")));
  EXPECT_TRUE(snapshot.knowsFound(found("longfilename_b.zip")));  // the old record covers both
  EXPECT_TRUE(snapshot.knowsFound(found("longfilename")));        // a 12-character name, as ever
  EXPECT_TRUE(snapshot.knowsFound(found("game.zip", 7, 2, 2)));
  // The cut name fits, but the time is 2 where the record has 1, so the file counts as new.
  EXPECT_FALSE(snapshot.knowsFound(found("longfilename_a.zip", 5, 1, 2)));
  EXPECT_FALSE(snapshot.knowsFound(found("longfilenamX_a.zip")));
  // Exactly 12 characters long, so it is compared whole and does not pass for the GAME.ZIP with
  // the same stamp.
  EXPECT_FALSE(snapshot.knowsFound(found("game.zip.old", 7, 2, 2)));
}

// Whole records that no run wrote mean the file is no snapshot any more:
// read as one it would take every file of the area for new.
TEST_F(SnapshotFileTest, AWholeRecordNoRunWroteMakesTheFileDamaged) {
  std::uint8_t record[kSnapshotRecordSize];
  encodeSnapshotRecord({"ONE.ZIP", 1, 2, 3}, record);
  const std::string sound(reinterpret_cast<char*>(record), sizeof record);
  std::string noNul(23, '\0');
  noNul.replace(0, 13, "ABCDEFGHIJKLM");  // 13 name bytes, no NUL
  // Turns the name into OnE.ZIP; recorded names are upper case, so a small letter marks a record
  // as foreign.
  std::string lowerCase = sound;
  lowerCase[1] = 'n';
  // 52 bytes make two whole records and a tail, and the first 13 bytes hold no NUL.
  std::string text = "ONE.ZIP  A description that some editor saved here\r\n";
  // The bad record stands first in some cases and after a sound one in others, so checking only
  // one end of the file would not be enough.
  const std::string cases[] = {sound + noNul, sound + std::string(23, '\0'), lowerCase + sound,
                               text, sound + "/ETC/PASSWD" + std::string(12, '\0')};
  for (const std::string& bytes : cases) {
    test::writeFile(path(), bytes);
    SnapshotFile snapshot;
    EXPECT_FALSE(snapshot.open(path()));
    EXPECT_TRUE(snapshot.damaged());
    EXPECT_EQ(test::readFile(path()), bytes);  // left for init to rebuild
  }
  // 43 bytes: one sound record and 20 bytes of a second, too few to be judged as a record.
  test::writeFile(path(), sound + sound.substr(0, 20));  // a cut append is no damage
  SnapshotFile snapshot;
  EXPECT_TRUE(snapshot.open(path()));
  EXPECT_FALSE(snapshot.damaged());
}

}  // namespace
}  // namespace heraldo
