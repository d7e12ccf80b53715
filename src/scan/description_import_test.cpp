/*
 * Checks the import alone, through its settle rule and closing line, and then inside scanArea on
 * real files in a temporary directory. The fixture puts a fixed noon in place of the clock and a
 * table of texts in place of the archive reader, and counts the reads by file name. A typical test
 * creates files, fills the table, makes one DescriptionImport and passes it to one or more scans.
 * It then compares FILES.BBS, TEMP.INF, the console output and the sink with what it expects.
 */
#include "scan/description_import.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>

#include "platform/host_path.h"
#include "scan/area_scan.h"
#include "scan/snapshot_file.h"
#include "test_support.h"

namespace heraldo {
namespace {

// The run's clock in these tests; every file time below is chosen by its distance from this noon.
const LocalDateTime kNow{2024, 3, 15, 12, 0, 0};

// Builds a directory entry from a calendar time. DOS stamps hold seconds in steps of two, so the
// cases use even seconds and lose nothing in packing.
FoundFile fileDated(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so March 2024 goes in as 124 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  const DosStamp stamp = packDosStamp(tm);
  return FoundFile{"A.ZIP", 10, stamp.date, stamp.time};
}

// Each settle time is tested at its exact limit and two seconds short of it, the smallest step a
// DOS stamp can show. 1440 minutes is one day, and the 29 February case takes the age across a
// month end in a leap year.
TEST(DescriptionImport, AFileIsReadOnlyOnceItHasRestedTheSettleTime) {
  const struct {
    FoundFile file;
    std::uint16_t settle;
    bool settled;
  } cases[] = {
      {fileDated(2024, 3, 15, 11, 55, 0), 5, true},   // exactly five minutes
      {fileDated(2024, 3, 15, 11, 55, 2), 5, false},  // two seconds short
      {fileDated(2024, 3, 14, 23, 59, 58), 5, true},  // the day before
      {fileDated(2024, 2, 29, 12, 0, 0), 1440, true},
      {fileDated(2024, 3, 14, 12, 0, 2), 1440, false},
      {fileDated(2024, 3, 15, 12, 10, 0), 5, false},  // dated ahead of the clock
      {fileDated(2024, 3, 15, 12, 10, 0), 0, true},   // no settle time: read at once
  };
  for (const auto& c : cases) {
    DescriptionImport import(c.settle, [] { return kNow; }, [](const std::string&) { return ArchiveText{}; });
    EXPECT_EQ(import.settled(c.file), c.settled) << c.file.dosDate << " " << c.file.dosTime << " " << c.settle;
  }
}

// Areas appear in the order they were first met, not by number: TWO comes before ONE, and its
// second file raises its count without moving it. An area with an empty tag is named by its
// number.
TEST(DescriptionImport, TheClosingLineCountsTheWaitingFilesByArea) {
  DescriptionImport import(5, [] { return kNow; });
  EXPECT_EQ(import.waitingLine(), "No new file waits for a description.\n");
  AreaRecord one, two, untagged;
  one.tag = "ONE";
  one.areaNumber = 1;
  two.tag = "TWO";
  two.areaNumber = 2;
  untagged.areaNumber = 7;
  import.waits(two);
  EXPECT_EQ(import.waitingLine(), "1 new file waits for a description: TWO (1).\n");
  import.waits(one);
  import.waits(two);
  import.waits(untagged);
  EXPECT_EQ(import.waitingCount(), 4u);
  EXPECT_EQ(import.waitingLine(), "4 new files wait for a description: TWO (2), ONE (1), area 7 (1).\n");
}

// A sink in memory that accepts every file and remembers it, so later scans in the same test find
// it held. The area number is ignored, which is enough for a fixture with a single area. A file
// counts as held only if name, size, date and time all match.
class KeptNewFiles : public NewFileSink {
 public:
  bool holds(std::int16_t, const SnapshotRecord& file) const override {
    for (const SnapshotRecord& r : taken)
      if (r.name == file.name && r.size == file.size && r.dosDate == file.dosDate && r.dosTime == file.dosTime)
        return true;
    return false;
  }
  bool take(std::int16_t, const SnapshotRecord& file) override {
    taken.push_back(file);
    return true;
  }
  std::vector<SnapshotRecord> taken;
};

// An announce scan with descriptions taken from the files: the archive
// reader is a table of texts by file name.
class ImportingScan : public ::testing::Test {
 protected:
  // Lays out one area, UTILS, whose files and FILES.BBS share a directory. No FILES.BBS is made
  // here, so a test that needs one writes it first.
  ImportingScan() {
    config_.loradir = dir_ / "lora/";
    config_.filebasedir = dir_ / "fb/";
    config_.dizImport = true;
    test::makeDirs(dir_ / "fb");
    test::makeDirs(dir_ / "files");
    area_.tag = "UTILS";
    area_.description = "Utilities";
    area_.areaNumber = 1;
    area_.downloadPath = dir_ / "files/";
  }

  // Creates a file changed at 11:00 plus the given minutes on the day of kNow. The default is an
  // hour old and past the five-minute settle time. The stamp must be set by hand, because the real
  // time of writing has no relation to the fixed clock.
  void file(const std::string& name, int minute = 0) {
    test::writeFile(dir_ / ("files/" + name), "archive " + name);
    test::setLocalMtime(dir_ / ("files/" + name), 2024, 3, 15, 11, minute);
  }
  std::string filesBbs() { return test::readFile(dir_ / "files/FILES.BBS"); }

  struct Output {
    AreaScanResult result;
    std::string tempInf;
    std::string console;
  };
  // Runs one announce scan and gathers its result, TEMP.INF and console text. The import comes
  // from the caller, so two scans can share one run's state.
  Output scan(DescriptionImport& import) {
    TextWriter tempInf;
    EXPECT_TRUE(tempInf.create(dir_ / "fb/TEMP.INF"));
    Output out;
    ::testing::internal::CaptureStdout();
    out.result = scanArea(area_, config_, AnnounceScanTarget{tempInf, newFiles_, &import});
    out.console = ::testing::internal::GetCapturedStdout();
    // The writer is closed before TEMP.INF is read back, so that no text is still held in its
    // buffer.
    EXPECT_TRUE(tempInf.close());
    out.tempInf = test::readFile(dir_ / "fb/TEMP.INF");
    return out;
  }

  // The source captures this fixture and looks the text up at the time of reading, so the table
  // may be filled before or after this call. The returned import must not outlive the fixture.
  DescriptionImport import() {
    return DescriptionImport(5, [] { return kNow; }, [this](const std::string& hostPath) {
      // Counted before the lookup, so a read that finds no text is counted too. The key is the
      // part of the path after the last slash, in the file's own case.
      ++reads_[hostPath.substr(hostPath.rfind('/') + 1)];
      auto it = texts_.find(hostPath.substr(hostPath.rfind('/') + 1));
      return it == texts_.end() ? ArchiveText{} : it->second;
    });
  }

  test::TempDir dir_;
  Config config_;
  AreaRecord area_;
  KeptNewFiles newFiles_;
  std::map<std::string, ArchiveText> texts_;
  std::map<std::string, int> reads_;
};

const std::string kRule(76, '=');
const std::string kHeader =
    "\r\n\r\n  " + kRule + "\r\n     Area: UTILS             Utilities\r\n  " + kRule + "\r\n\r\n";

// Of four files two have lines, one gets its description from the archive and PLAIN.TXT gives
// none, so three are announced and one waits.
TEST_F(ImportingScan, AnArchivesDescriptionIsAppendedAndAnnouncedInTheSameScan) {
  test::writeFile(dir_ / "files/FILES.BBS", "OLD.ZIP An old file\r\nNEXT.ZIP A described file");
  file("OLD.ZIP");
  file("NEXT.ZIP");
  file("new.zip");
  file("PLAIN.TXT");
  texts_["new.zip"] = ArchiveText{ArchiveText::Outcome::Found, {"A new tool", "for the board"}, ""};
  DescriptionImport run = import();
  Output out = scan(run);
  ASSERT_TRUE(out.result.status.isOk()) << out.result.status.message();
  // The old last line had no line end, so one must be added before the new entry or the two would
  // run together. The second description line is stored behind a blank and a bar.
  EXPECT_EQ(filesBbs(), "OLD.ZIP An old file\r\nNEXT.ZIP A described file\r\nnew.zip A new tool\r\n |for the board\r\n");
  EXPECT_EQ(out.result.written, 3u);
  // The size is that of the text "archive new.zip", 15 bytes. The year is printed as years since
  // 1900, so 2024 gives 124. The 29 blanks put the second line under the start of the description.
  EXPECT_NE(out.tempInf.find("NEW.ZIP        15b15-03-124  A new tool\r\n" + std::string(29, ' ') + "for the board\r\n"),
            std::string::npos)
      << out.tempInf;
  EXPECT_EQ(newFiles_.taken.size(), 3u);
  // Described files are never read: only the two without a line were.
  EXPECT_EQ(reads_, (std::map<std::string, int>{{"PLAIN.TXT", 1}, {"new.zip", 1}}));
  EXPECT_EQ(run.waitingLine(), "1 new file waits for a description: UTILS (1).\n");
  EXPECT_FALSE(run.anyFailed());
}

// A text is ready in the table, so an empty read count shows that the settle check comes before
// the archive is opened.
TEST_F(ImportingScan, AFileInsideTheSettleTimeIsNeitherReadNorTaken) {
  file("FRESH.ZIP", 57);  // three minutes before the clock
  texts_["FRESH.ZIP"] = ArchiveText{ArchiveText::Outcome::Found, {"Fresh"}, ""};
  DescriptionImport run = import();
  Output out = scan(run);
  EXPECT_EQ(out.result.written, 0u);
  EXPECT_TRUE(reads_.empty());
  EXPECT_TRUE(newFiles_.taken.empty());
  EXPECT_FALSE(test::exists(dir_ / "files/FILES.BBS"));
  // A missing FILES.BBS is made with the first description: not a failure.
  EXPECT_EQ(out.console, "\xFE UTILS        ... 0 Files announced (total 1 File in this area).\n");
  EXPECT_EQ(run.waitingLine(), "1 new file waits for a description: UTILS (1).\n");
}

// BAD.ZIP fails, while NONE.ZIP has no entry in the table and gives the default outcome None. The
// second scan must not read, report or count either of them again, so the total stays at 2 and not
// 4.
TEST_F(ImportingScan, AFileIsTriedOncePerRunHoweverManyPassesTakeItsArea) {
  file("BAD.ZIP");
  file("NONE.ZIP");
  texts_["BAD.ZIP"] = ArchiveText{ArchiveText::Outcome::Failed, {}, "the reader ran out of time"};
  DescriptionImport run = import();
  Output first = scan(run);
  Output second = scan(run);
  EXPECT_EQ(reads_, (std::map<std::string, int>{{"BAD.ZIP", 1}, {"NONE.ZIP", 1}}));
  const std::string told = mapBoardPath(dir_ / "files/BAD.ZIP") +
                           ": no description could be read from the archive (the reader ran out of time); "
                           "the file waits for its FILES.BBS line.\n";
  EXPECT_NE(first.console.find(told), std::string::npos) << first.console;
  EXPECT_EQ(second.console.find(told), std::string::npos) << second.console;
  EXPECT_TRUE(run.anyFailed());
  EXPECT_EQ(run.waitingLine(), "2 new files wait for a description: UTILS (2).\n");
  EXPECT_FALSE(test::exists(dir_ / "files/FILES.BBS"));
}

// The name in a FILES.BBS line ends at the first blank, so this file would be found again as "my".
// Its text is found but not written, and the run counts it as both failed and waiting.
TEST_F(ImportingScan, ANameThatCannotStandOnAFilesBbsLineIsToldAndWaits) {
  file("my file.zip");
  texts_["my file.zip"] = ArchiveText{ArchiveText::Outcome::Found, {"Spaced"}, ""};
  DescriptionImport run = import();
  Output out = scan(run);
  EXPECT_NE(out.console.find("did not take the description of my file.zip"), std::string::npos) << out.console;
  EXPECT_FALSE(test::exists(dir_ / "files/FILES.BBS"));
  EXPECT_TRUE(run.anyFailed());
  EXPECT_EQ(run.waitingCount(), 1u);
}

// The target carries no import here. The configuration still has dizImport set, so the scan must
// go by the target and not by that setting.
TEST_F(ImportingScan, AScanWithoutTheImportNeitherReadsNorWrites) {
  file("NEW.ZIP");
  texts_["NEW.ZIP"] = ArchiveText{ArchiveText::Outcome::Found, {"New"}, ""};
  TextWriter tempInf;
  ASSERT_TRUE(tempInf.create(dir_ / "fb/TEMP.INF"));
  ::testing::internal::CaptureStdout();
  AreaScanResult result = scanArea(area_, config_, AnnounceScanTarget{tempInf, newFiles_});
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(result.written, 0u);
  EXPECT_FALSE(test::exists(dir_ / "files/FILES.BBS"));
}

}  // namespace
}  // namespace heraldo
