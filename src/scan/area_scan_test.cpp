/*
 * Runs scanArea on real files in a temporary directory and compares section texts, console lines
 * and snapshot sizes with exact values. The helpers lay out FILES.BBS and dated files, scan() runs
 * one pass and gathers its output, and commit() then appends the kept new files to the snapshot.
 * That order lets a later scan in the same test see them as known. Directory, snapshot and top
 * table last for one test.
 */
#include "scan/area_scan.h"

#include <gtest/gtest.h>

#include "config/run_mode.h"
#include "scan/day_number.h"
#include "scan/snapshot_file.h"
#include "test_support.h"

namespace heraldo {
namespace {

// Keeps what a scan found new, as the announce run does, until the test
// commits it to the snapshot.
class KeptNewFiles : public NewFileSink {
 public:
  // The area and all four record fields must match, so a file whose size or time changed counts as
  // new again.
  bool holds(std::int16_t area, const SnapshotRecord& file) const override {
    for (const auto& [a, r] : taken)
      if (a == area && r.name == file.name && r.size == file.size && r.dosDate == file.dosDate &&
          r.dosTime == file.dosTime)
        return true;
    return false;
  }
  // Returning false here would end the scan with kErrSnapshotCreate.
  bool take(std::int16_t area, const SnapshotRecord& file) override {
    taken.emplace_back(area, file);
    return true;
  }
  std::vector<std::pair<std::int16_t, SnapshotRecord>> taken;
};

const std::string kRule(76, '=');
const std::string kHeader =
    "\r\n\r\n  " + kRule + "\r\n     Area: UTILS             Utilities\r\n  " + kRule + "\r\n\r\n";

struct ScanOutput {
  AreaScanResult result;
  std::string tempInf;
  std::string ntempInf;
  std::string console;
};

class AreaScanTest : public ::testing::Test {
 protected:
  AreaScanTest() {
    config_.loradir = dir_ / "lora/";
    config_.filebasedir = dir_ / "fb/";
    test::makeDirs(dir_ / "lora");
    test::makeDirs(dir_ / "fb");
    test::makeDirs(dir_ / "files");
    area_.tag = "UTILS";
    area_.description = "Utilities";
    area_.areaNumber = 1;
    area_.downloadPath = dir_ / "files/";
  }

  // The time stamp is set after the write because writing changes it. The fixed default date gives
  // files of equal size equal stamps, which the tests of similar names rely on.
  void file(const std::string& name, std::size_t size, int year = 2024, int month = 3, int day = 1) {
    test::writeFile(dir_ / ("files/" + name), std::string(size, 'x'));
    test::setLocalMtime(dir_ / ("files/" + name), year, month, day);
  }
  void filesBbs(const std::string& text) { test::writeFile(dir_ / "files/FILES.BBS", text); }
  std::string snapshot() { return test::readFile(dir_ / "fb/FILEBASE.001"); }

  // What the announce run does once the announcement is safe.
  void commit(const KeptNewFiles& newFiles) {
    // Leaves the snapshot untouched when nothing was taken, as after a filelist scan, where a test
    // expects FILEBASE.001 not to exist.
    if (newFiles.taken.empty()) return;
    SnapshotFile file;
    ASSERT_TRUE(file.open(dir_ / "fb/FILEBASE.001"));
    for (const auto& [area, record] : newFiles.taken) {
      ASSERT_EQ(area, 1);
      ASSERT_TRUE(file.append(record));
    }
    ASSERT_TRUE(file.close());
  }

  ScanOutput scan(RunMode mode, bool listSwitch = false, int today = dayNumber(2024, 3, 15)) {
    TextWriter tempInf, ntempInf;
    EXPECT_TRUE(tempInf.create(dir_ / "fb/TEMP.INF"));
    if (mode == RunMode::Filelist) {
      EXPECT_TRUE(ntempInf.create(dir_ / "fb/NTEMP.INF"));
    }
    ScanOutput out;
    KeptNewFiles newFiles;
    ::testing::internal::CaptureStdout();
    NoListedFiles noWebLists;
    out.result = mode == RunMode::Announce
                     ? scanArea(area_, config_, AnnounceScanTarget{tempInf, newFiles})
                     : scanArea(area_, config_, ListScanTarget{tempInf, ntempInf, today, listSwitch, top_, noWebLists});
    out.console = ::testing::internal::GetCapturedStdout();
    // Until this point the new files exist only in the sink, so within one pass holds() alone can
    // catch a duplicate.
    commit(newFiles);
    EXPECT_TRUE(tempInf.close());
    EXPECT_TRUE(ntempInf.close());
    out.tempInf = test::readFile(dir_ / "fb/TEMP.INF");
    // An announce scan does not recreate NTEMP.INF, so this text can be left from an earlier
    // filelist scan of the same test.
    out.ntempInf = test::readFile(dir_ / "fb/NTEMP.INF");
    return out;
  }

  test::TempDir dir_;
  Config config_;
  AreaRecord area_;
  TopDownloadsTable top_;
};

TEST_F(AreaScanTest, AnnounceWritesEachNewDescribedFileOnce) {
  filesBbs("GAME.ZIP Nice game\r\n | by someone\r\nNOSPACE.ZIP\r\nOTHER.ZIP unused\r\n");
  file("game.zip", 1535, 1994, 4, 2);  // lower case on disk, upper case in FILES.BBS
  file("NOSPACE.ZIP", 10);
  file("ONLY.TXT", 10);  // no description: not written, not remembered

  ScanOutput first = scan(RunMode::Announce);
  EXPECT_EQ(first.result.written, 1u);
  EXPECT_EQ(first.result.sizeKb, 1u);
  EXPECT_EQ(first.tempInf, kHeader + "GAME.ZIP        1k 02-04-94  Nice game\r\n" + std::string(29, ' ') +
                               " by someone\r\n");  // from the line's third character
  EXPECT_EQ(first.console, "\xFE UTILS        ... 1 File announced (total 3 Files in this area).\n");
  // NOSPACE.ZIP has a line without a space: the scan hands the file to the sink before it looks
  // for the space, so it is remembered but not written. ONLY.TXT has no line and drops out before
  // the sink.
  EXPECT_EQ(snapshot().size(), 2 * 23u);  // GAME.ZIP and NOSPACE.ZIP

  ScanOutput second = scan(RunMode::Announce);
  EXPECT_EQ(second.result.written, 0u);
  EXPECT_EQ(second.tempInf, "");
  EXPECT_EQ(second.console, "\xFE UTILS        ... 0 Files announced (total 3 Files in this area).\n");
  EXPECT_EQ(snapshot().size(), 2 * 23u);

  file("game.zip", 3000, 1994, 4, 2);  // replaced by a copy of another size
  filesBbs("ONLY.TXT now described\r\nGAME.ZIP Nice game\r\n");
  ScanOutput third = scan(RunMode::Announce);
  EXPECT_EQ(third.result.written, 2u);
  // Part kilobytes are cut off, but a tiny file still counts as 1: 3000 bytes give 2 and the 10
  // bytes of ONLY.TXT give 1.
  EXPECT_EQ(third.result.sizeKb, 3u);
  // Records are added, not replaced: the old GAME.ZIP and NOSPACE.ZIP records stay beside the new
  // GAME.ZIP and ONLY.TXT ones, 4 times 23 or 92 bytes.
  EXPECT_EQ(snapshot().size(), 4 * 23u);
}

TEST_F(AreaScanTest, SnapshotAppendsAreSeenByLaterEntriesOfTheSameScan) {
  // Two names that differ in case only have one snapshot name.
  filesBbs("GAME.ZIP first\r\n");
  // Needs a host file system that tells the two names apart. Size and stamp are equal too, so both
  // files give the same record.
  file("GAME.ZIP", 10);
  file("game.zip", 10);
  ScanOutput out = scan(RunMode::Announce);
  EXPECT_EQ(out.result.written, 1u);
  // The year is printed as years since 1900: 2024 becomes 124 and takes the blank that precedes a
  // two-digit year.
  EXPECT_NE(out.tempInf.find("GAME.ZIP       10b01-03-124  first\r\n"), std::string::npos);
  EXPECT_EQ(snapshot().size(), 23u);
}

TEST_F(AreaScanTest, LongNamesSharingTwelveCharactersAreEachAnnouncedOnce) {
  // Both names begin with the 12 characters "longfilename", so records cut to that length would
  // make the second file look known.
  filesBbs("longfilename_a.zip first\r\nlongfilename_b.zip second\r\n");
  file("longfilename_a.zip", 10);
  ScanOutput first = scan(RunMode::Announce);
  EXPECT_EQ(first.result.written, 1u);
  file("longfilename_b.zip", 10);  // the same size and time, added later
  ScanOutput second = scan(RunMode::Announce);
  EXPECT_EQ(second.result.written, 1u);
  EXPECT_NE(second.tempInf.find("LONGFILENAME_B.ZIP   10b01-03-124  second\r\n"), std::string::npos);
  EXPECT_EQ(snapshot().size(), 2 * 23u);
  EXPECT_EQ(scan(RunMode::Announce).result.written, 0u);
}

// An area whose snapshot an earlier version wrote, long names cut to 12
// characters: none of its files is new after the upgrade.
TEST_F(AreaScanTest, LongNamesInASnapshotOfEarlierVersionsAreNotAnnouncedAgain) {
  filesBbs("longfilename_a.zip first\r\nlongfilename_b.zip second\r\nGAME.ZIP third\r\n");
  for (const char* name : {"longfilename_a.zip", "longfilename_b.zip", "GAME.ZIP"}) file(name, 10);
  std::string old;
  for (const FoundFile& found : findNormalFiles(dir_ / "files/")) {
    std::uint8_t bytes[kSnapshotRecordSize];
    encodeSnapshotRecord({truncatedSnapshotName(found.name), found.size, found.dosDate, found.dosTime}, bytes);
    old.append(reinterpret_cast<char*>(bytes), sizeof bytes);
  }
  test::writeFile(dir_ / "fb/FILEBASE.001", old);
  EXPECT_EQ(scan(RunMode::Announce).result.written, 0u);
  EXPECT_EQ(snapshot(), old);

  file("longfilename_a.zip", 11);  // changed: new as ever
  ScanOutput out = scan(RunMode::Announce);
  EXPECT_EQ(out.result.written, 1u);
  EXPECT_NE(out.tempInf.find("LONGFILENAME_A.ZIP   11b01-03-124  first\r\n"), std::string::npos);
}

TEST_F(AreaScanTest, FilelistMarksRecentFilesByTheDayNumberRule) {
  filesBbs("OLD.ZIP old\r\nEDGE.ZIP edge\r\n |more\r\nSOON.ZIP future\r\n");
  file("OLD.ZIP", 2048, 2024, 2, 14);   // 31 days before by the formula
  file("EDGE.ZIP", 100, 2024, 2, 15);   // 30 days before
  file("SOON.ZIP", 100, 2024, 4, 1);    // dated in the future
  // The limit is inclusive: 15 February lies 30 days before the list date and is recent, 14
  // February lies 31 before and is not. A future date gives a negative difference, which passes as
  // well.
  config_.newfilesdays = 30;
  ScanOutput out = scan(RunMode::Filelist);
  EXPECT_EQ(out.result.written, 3u);
  EXPECT_EQ(out.result.sizeKb, 4u);
  const std::string more = std::string(29, ' ') + "more\r\n";
  // Entries follow the directory walk, not the order in FILES.BBS. The star marks recent files and
  // is left out in NTEMP.INF, where every entry is recent.
  EXPECT_EQ(out.tempInf, kHeader + "EDGE.ZIP      100b15-02-124* edge\r\n" + more +
                             "OLD.ZIP         2k14-02-124  old\r\n" +
                             "SOON.ZIP      100b01-04-124* future\r\n");
  EXPECT_EQ(out.ntempInf, kHeader + "EDGE.ZIP      100b15-02-124  edge\r\n" + more +
                              "SOON.ZIP      100b01-04-124  future\r\n");
  EXPECT_EQ(out.console, "\xFE UTILS        ... 3 Files written to filelist.\n");
  EXPECT_FALSE(test::exists(dir_ / "fb/FILEBASE.001"));  // filelist never touches the snapshot

  // A month's end: 1 March minus 28 February is 3 by the formula.
  file("OLD.ZIP", 2048, 2024, 2, 28);
  // The formula gives 30 + 1 - 28 = 3 where the calendar gives 2, so a limit of 2 keeps the file
  // out and 3 lets it in.
  config_.newfilesdays = 2;
  EXPECT_EQ(scan(RunMode::Filelist, false, dayNumber(2024, 3, 1)).ntempInf.find("OLD.ZIP"), std::string::npos);
  config_.newfilesdays = 3;
  EXPECT_NE(scan(RunMode::Filelist, false, dayNumber(2024, 3, 1)).ntempInf.find("OLD.ZIP"), std::string::npos);
}

TEST_F(AreaScanTest, NoRecentFileWritesNoNewFilesSection) {
  filesBbs("OLD.ZIP old\r\n");
  file("OLD.ZIP", 10, 1990, 1, 1);
  ScanOutput out = scan(RunMode::Filelist);
  EXPECT_EQ(out.tempInf, kHeader + "OLD.ZIP        10b 01-01-90  old\r\n");
  EXPECT_EQ(out.ntempInf, "");
}

TEST_F(AreaScanTest, NocounterDropsTheCounterFieldAfterTheTopTableTookIt) {
  config_.counter = false;
  // Leading blanks are skipped, then five characters go: "[12] Nice game" becomes "Nice game". The
  // "[1]" of TINY.ZIP is shorter than five, so the cut stops at its end and leaves an empty
  // description. PLAIN.ZIP does not start with a bracket and stays whole.
  config_.space = 5;
  filesBbs("GAME.ZIP   [12] Nice game\r\nTINY.ZIP [1]\r\nPLAIN.ZIP no counter\r\n");
  file("GAME.ZIP", 10, 1990, 1, 1);
  file("TINY.ZIP", 10, 1990, 1, 1);
  file("PLAIN.ZIP", 10, 1990, 1, 1);
  ScanOutput out = scan(RunMode::Filelist, true);
  EXPECT_NE(out.tempInf.find("GAME.ZIP       10b 01-01-90  Nice game\r\n"), std::string::npos);
  EXPECT_NE(out.tempInf.find("TINY.ZIP       10b 01-01-90  \r\n"), std::string::npos);
  EXPECT_NE(out.tempInf.find("PLAIN.ZIP      10b 01-01-90  no counter\r\n"), std::string::npos);
  EXPECT_EQ(top_.places[0].text, "GAME.ZIP      [12] Nice game");
  EXPECT_EQ(top_.places[0].count, 12);
  EXPECT_EQ(top_.places[1].text, "TINY.ZIP      [1]");
  EXPECT_EQ(top_.places[2].count, 0);
}

TEST_F(AreaScanTest, ListSwitchOffOffersNothingToTheTopTable) {
  filesBbs("GAME.ZIP [12] Nice game\r\n");
  file("GAME.ZIP", 10);
  scan(RunMode::Filelist, false);
  EXPECT_EQ(top_.places[0].count, 0);
  // An announce target carries no top table, so the counter is not offered here either.
  scan(RunMode::Announce);
  EXPECT_EQ(top_.places[0].count, 0);
}

TEST_F(AreaScanTest, MissingFilesBbsIsReportedForEveryFileThatNeedsIt) {
  file("A.ZIP", 10);
  file("B.ZIP", 10);
  // After a failed read the list still counts as not loaded, so B.ZIP tries again and repeats the
  // message. Neither file has a line, so neither reaches the sink.
  ScanOutput out = scan(RunMode::Announce);
  EXPECT_EQ(out.result.written, 0u);
  EXPECT_EQ(out.console, "\xFE UTILS        ... One of the FILES.BBS files doesn't exist.\n"
                         "One of the FILES.BBS files doesn't exist.\n"
                         "0 Files announced (total 2 Files in this area).\n");
  EXPECT_EQ(snapshot(), "");  // both stay new for the next run
}

TEST_F(AreaScanTest, AnnounceWithNothingNewNeverReadsFilesBbs) {
  filesBbs("A.ZIP a\r\n");
  file("A.ZIP", 10);
  scan(RunMode::Announce);
  filesBbs(std::string(2500, '\n'));  // would stop the run with error 217 if it were read
  EXPECT_EQ(scan(RunMode::Announce).result.written, 0u);
}

TEST_F(AreaScanTest, UncreatableSnapshotStopsTheRun) {
  test::writeFile(dir_ / "plain", "x");
  // A plain file stands in the directory's place, so the snapshot cannot be opened and the scan
  // ends before the directory walk, with nothing written to the unopened TEMP.INF writer.
  config_.filebasedir = dir_ / "plain/";
  file("A.ZIP", 10);
  TextWriter tempInf;
  KeptNewFiles newFiles;
  AreaScanResult result =
      scanArea(area_, config_, AnnounceScanTarget{tempInf, newFiles});
  EXPECT_EQ(result.status.code(), kErrSnapshotCreate);
  EXPECT_EQ(result.written, 0u);
}

TEST_F(AreaScanTest, FilesBbsOfMoreThan1999LinesStopsTheRun) {
  std::string lines = "A.ZIP a\n";
  // Together with the A.ZIP line this makes 2000 lines, one over the limit.
  for (int i = 0; i < 1999; ++i) lines += " |more\n";
  filesBbs(lines);
  file("A.ZIP", 10);
  TextWriter tempInf, ntempInf;
  NoListedFiles noWebLists;
  AreaScanResult result =
      scanArea(area_, config_, ListScanTarget{tempInf, ntempInf, 0, false, top_, noWebLists});
  EXPECT_EQ(result.status.code(), kErrFilesBbsTooLong);
  EXPECT_EQ(result.written, 0u);
}

}  // namespace
}  // namespace heraldo
