// `heraldo announce` end to end on a small board, with stand-ins for
// heraldow placed beside a copy of heraldo (where heraldo looks first).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>

#include "formats/handoff_record.h"
#include "platform/byte_order.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

// One SYSFILE.DAT area record (640 bytes; layout in areas/area_record.h).
std::string sysfileRecord(const std::string& description, std::int16_t number,
                          const std::string& downloadPath, std::int16_t group, std::uint8_t level,
                          const std::string& tag) {
  // Starts as all zeros, so the bytes between the fields written below stay zero.
  std::array<std::uint8_t, 640> r{};
  putText(r.data() + 0, 70, description);
  putU16(r.data() + 70, static_cast<std::uint16_t>(number));
  putText(r.data() + 112, 91, downloadPath);
  putU16(r.data() + 203, static_cast<std::uint16_t>(group));
  r[210] = level;
  putText(r.data() + 235, 298, tag);
  return std::string(r.begin(), r.end());
}

// One message as heraldow receives it: the fixed-size record, zero bytes included, and the text
// without its closing NUL.
struct Message {
  std::string record;
  std::string text;
  // The offset counts from the start of the record; offset + width must stay within
  // kHandoffRecordSize, as nothing here checks it.
  std::string field(std::size_t offset, std::size_t width) const {
    return getText(reinterpret_cast<const std::uint8_t*>(record.data()) + offset, width);
  }
};

// Splits a hand-off file, or several appended to each other, into messages: each is a record of
// kHandoffRecordSize bytes, then text up to a NUL. An empty input gives no messages and passes the
// check at the end.
std::vector<Message> messagesIn(const std::string& bytes) {
  std::vector<Message> messages;
  std::size_t at = 0;
  while (at + kHandoffRecordSize <= bytes.size()) {
    // The search starts behind the record, since the record itself may hold zero bytes.
    std::size_t nul = bytes.find('\0', at + kHandoffRecordSize);
    // A text without its NUL leaves `at` at the start of that message, so the check below the loop
    // reports the broken tail.
    if (nul == std::string::npos) break;
    messages.push_back({bytes.substr(at, kHandoffRecordSize),
                        bytes.substr(at + kHandoffRecordSize, nul - at - kHandoffRecordSize)});
    at = nul + 1;
  }
  EXPECT_EQ(at, bytes.size()) << "the file ends with a whole message";
  return messages;
}

// Builds a board with two described files and two message areas in a temporary directory, and runs
// a copy of heraldo there. Each test decides whether a heraldow stands beside that copy, and reads
// what it received from received.bin.
class AnnounceEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    // The paths are relative to the board directory, so heraldo must be started from there. The
    // Aka line follows the second area; the tests expect 2:245/101 as the address of that area and
    // 2:245/100 for the first.
    test::writeFile(board("HERALDO.CFG"),
                    "Address 2:245/100\r\nSysop Joe Sysop\r\nTo All\r\nOrigin The Test Board\r\n"
                    "LoraDir lora\r\nFilebaseDir heraldo\r\n"
                    "Area msg\\announce\r\nArea $msg\\squish\r\nAka 2:245/101\r\n"
                    "Subject New files\r\nGroup 1\r\n");
    test::writeFile(board("lora/SYSFILE.DAT"), sysfileRecord("Utilities", 1, "files\\", 1, 16, "UTILS"));
    test::makeDirs(board("heraldo"));
    addFile("FOO.ZIP", 300, "A fine tool");
    addFile("BAR.ZIP", 2048, "Another one");
    test::makeDirs(dir / "bin");
    fs::copy_file(test::heraldoExe(), dir / "bin/heraldo");
    fs::permissions(dir / "bin/heraldo", fs::perms::owner_all);
  }

  std::string board(const std::string& relative) const { return dir / ("board/" + relative); }

  // Adds to the listing in filesBbs and rewrites FILES.BBS whole, so that it describes the earlier
  // files too. With writeFilesBbs false the caller must write the listing itself after the last
  // file.
  void addFile(const std::string& name, std::size_t size, const std::string& description,
               bool writeFilesBbs = true) {
    test::writeFile(board("lora/files/" + name), std::string(size, 'z'));
    // A fixed date makes the announced lines predictable: 2024-05-17 appears in them as 17-05-124,
    // the year counted from 1900.
    test::setLocalMtime(board("lora/files/" + name), 2024, 5, 17);
    filesBbs += name + "  " + description + "\r\n";
    if (writeFilesBbs) test::writeFile(board("lora/files/FILES.BBS"), filesBbs);
  }

  // heraldow's stand-in: says what it got, keeps a copy, ends with `status`.
  void placeHeraldow(int status) {
    // The empty loop leaves the last argument in $file, so the hand-off file is found with or
    // without options before it. The script sets its own PATH because announce() passes on one
    // without wc and cat. The copy is appended, so received.bin collects the messages of several
    // runs until a test removes it.
    test::writeFile(dir / "bin/heraldow",
                    "#!/bin/sh\n"
                    "PATH=/usr/bin:/bin\n"
                    "for file; do :; done\n"
                    "echo \"stand-in heraldow: $# argument(s), $(wc -c < \"$file\") bytes in $file\"\n"
                    "cat \"$file\" >> '" + dir / "received.bin" + "'\n"
                    "exit " + std::to_string(status) + "\n");
    fs::permissions(dir / "bin/heraldow", fs::perms::owner_all);
  }

  test::RunResult announce() {
    test::RunOptions options;
    options.cwd = dir / "board";
    options.env["PATH"] = dir / "empty-path";  // heraldow only where the test puts it
    return test::runProgram(dir / "bin/heraldo", {"announce"}, options);
  }

  // Queued announcements and hand-off files in FilebaseDir.
  std::vector<std::string> handoffFilesLeft() const {
    std::vector<std::string> left;
    for (const std::string& name : test::listDir(board("heraldo")))
      if (name.starts_with("QUEUED.") || name.starts_with("HANDOFF.")) left.push_back(name);
    return left;
  }

  test::TempDir dir;
  // The whole listing so far, kept here because addFile writes FILES.BBS anew each time.
  std::string filesBbs;
};

TEST_F(AnnounceEndToEnd, HeraldowReceivesTheMessagesAndTheFileIsDeleted) {
  placeHeraldow(0);
  test::RunResult run = announce();
  ASSERT_EQ(run.status, 0) << run.output << run.errors;

  // heraldo's progress, then heraldow's lines, then the elapsed time, in
  // this order on one pipe.
  std::size_t progress = run.output.find("\xFE UTILS        ... 2 Files announced (total 2 Files in this area).\n");
  std::size_t standIn = run.output.find("stand-in heraldow: 1 argument(s), ");
  std::size_t elapsed = run.output.find(" seconds.\n");
  ASSERT_NE(progress, std::string::npos) << run.output;
  ASSERT_NE(standIn, std::string::npos) << run.output;
  ASSERT_NE(elapsed, std::string::npos) << run.output;
  EXPECT_LT(progress, standIn);
  EXPECT_LT(standIn, elapsed);
  std::smatch name;
  // The path is expected in relative form, because FilebaseDir is configured as a relative
  // directory.
  ASSERT_TRUE(std::regex_search(run.output, name, std::regex("bytes in (heraldo/HANDOFF\\.1)\n")))
      << run.output;
  EXPECT_TRUE(handoffFilesLeft().empty()) << "deleted after heraldow succeeded";

  std::vector<Message> messages = messagesIn(test::readFile(dir / "received.bin"));
  // One message for each of the two configured areas, in the order of the configuration.
  ASSERT_EQ(messages.size(), 2u) << run.output;
  const char* paths[] = {"msg\\announce", "$msg\\squish"};
  const char* addresses[] = {"2:245/100", "2:245/101"};
  for (std::size_t i = 0; i < 2; ++i) {
    const Message& m = messages[i];
    EXPECT_EQ(m.field(0, 36), "Joe Sysop");
    EXPECT_EQ(m.field(72, 72), "New files");
    EXPECT_EQ(m.field(282, 100), paths[i]);
    EXPECT_TRUE(m.field(144, 100).starts_with(std::string("\x01MSGID: ") + addresses[i] + " "));
    const std::string rule(76, '=');
    // BAR.ZIP is expected first although FOO.ZIP was added first. The sizes 300 and 2048 show as
    // 300b and 2k, and their sum of 2348 bytes as 3k, not 2k. Lines end in a bare CR.
    EXPECT_EQ(m.text, "\r\r  " + rule + "\r     Area: UTILS             Utilities\r  " + rule + "\r\r"
                      "BAR.ZIP         2k17-05-124  Another one\r"
                      "FOO.ZIP       300b17-05-124  A fine tool\r\r"
                      "*** Total: 3k in 2 files ***\r\r\r--- Heraldo/2 v0.28b\r"
                      " * Origin: The Test Board (" + std::string(addresses[i]) + ")\r");
  }
}

TEST_F(AnnounceEndToEnd, RunsInTheSameSecondDrawDifferentSerialsAndNothingNewStartsNoHeraldow) {
  placeHeraldow(0);
  ASSERT_EQ(announce().status, 0);
  addFile("BAZ.ZIP", 10, "Third");
  ASSERT_EQ(announce().status, 0);
  test::RunResult quiet = announce();
  ASSERT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.output.find("stand-in heraldow"), std::string::npos) << quiet.output;

  std::vector<Message> messages = messagesIn(test::readFile(dir / "received.bin"));
  ASSERT_EQ(messages.size(), 4u);
  std::set<std::string> controls;
  // The set drops equal control fields, so four entries mean that no two messages share one.
  for (const Message& m : messages) controls.insert(m.field(144, 100));
  EXPECT_EQ(controls.size(), 4u) << "no MSGID repeats, not even between runs";
  // Index 2 is the first message of the second run. It counts BAZ.ZIP alone, whose 10 bytes show
  // as 1k.
  EXPECT_NE(messages[2].text.find("*** Total: 1k in 1 file ***\r"), std::string::npos);
  EXPECT_TRUE(handoffFilesLeft().empty());
}

// Both cases go through the same steps: a run that cannot deliver, an init, then a run with a
// working heraldow. Each case starts from an emptied filebase directory, so the second does not
// depend on what the first left.
TEST_F(AnnounceEndToEnd, FailingOrMissingHeraldowQueuesTheMessagesUntilTheNextRunDeliversThem) {
  struct Case {
    const char* name;
    int heraldowStatus;  // -1: no heraldow anywhere
    const char* cause;
  } cases[] = {
      {"heraldow fails", 3, "heraldow failed with exit status 3: "},
      {"no heraldow", -1, "heraldow not found beside heraldo or on PATH: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a file that does not exist is no error for fs::remove, so the first pass needs no
    // special case.
    fs::remove(dir / "bin/heraldow");
    fs::remove(dir / "received.bin");
    if (c.heraldowStatus >= 0) placeHeraldow(c.heraldowStatus);
    fs::remove_all(board("heraldo"));  // forget the snapshots and the queue: announce the files again
    test::makeDirs(board("heraldo"));

    test::RunResult run = announce();
    EXPECT_EQ(run.status, 1) << run.output;
    // Comparing the whole list also proves that no HANDOFF file stays behind next to the queued
    // one.
    EXPECT_EQ(handoffFilesLeft(), std::vector<std::string>{"QUEUED.1"});
    const std::string queued = "heraldo/QUEUED.1";  // FilebaseDir as configured, in the host's form
    EXPECT_NE(run.output.find(std::string(c.cause) + "the announcements wait in " + queued +
                              "; the next announce delivers them.\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("Announcements wait in heraldo/ (1 item)"), std::string::npos)
        << run.output;

    // Every run says so while something waits; an init meanwhile changes
    // nothing of what waits.
    test::RunOptions options;
    options.cwd = dir / "board";
    test::RunResult init = test::runProgram(dir / "bin/heraldo", {"init"}, options);
    EXPECT_EQ(init.status, 0) << init.output;
    EXPECT_NE(init.output.find("Announcements wait in heraldo/ (1 item)"), std::string::npos) << init.output;

    // heraldow mended: the next run delivers what waits, once, and finds
    // nothing new.
    fs::remove(dir / "received.bin");
    placeHeraldow(0);
    test::RunResult next = announce();
    EXPECT_EQ(next.status, 0) << next.output;
    EXPECT_NE(next.output.find("\xFE Delivering queued announcement " + queued + "\n"), std::string::npos)
        << next.output;
    // A first delivery passes one argument, the file; this one has an option before it.
    EXPECT_NE(next.output.find("stand-in heraldow: 2 argument(s)"), std::string::npos) << "--skip-stored";
    EXPECT_EQ(messagesIn(test::readFile(dir / "received.bin")).size(), 2u);
    EXPECT_TRUE(handoffFilesLeft().empty());
    EXPECT_EQ(next.output.find("Announcements wait"), std::string::npos);
  }
}

// The real heraldow, beside the built heraldo, stores every part of a long
// announcement: no part overruns its reader.
TEST_F(AnnounceEndToEnd, RealHeraldowStoresEveryPartOfALongAnnouncement) {
  // The names run from F1000.ZIP to F1699.ZIP, all of one length, so none is the beginning of
  // another. Each description has 60 + 1 + 40 + 1 + 9 = 111 characters, about 77,000 in all, to
  // force a split into parts.
  for (int i = 0; i < 700; ++i) {
    std::string name = "F" + std::to_string(1000 + i) + ".ZIP";
    addFile(name, 5000, std::string(60, 'd') + " " + std::string(40, 'e') + " " + name, false);
  }
  // Written once after the loop; writing it for each file would repeat the growing listing 700
  // times.
  test::writeFile(board("lora/files/FILES.BBS"), filesBbs);
  test::makeDirs(board("msg/announce"));
  test::makeDirs(board("msg/squish"));
  // Replaces the configuration from SetUp: a single Squish area, so that the dump of one base
  // shows the whole announcement.
  test::writeFile(board("HERALDO.CFG"),
                  "Address 2:245/100\r\nSysop Joe Sysop\r\nTo All\r\nOrigin The Test Board\r\n"
                  "LoraDir lora\r\nFilebaseDir heraldo\r\nArea $msg\\squish\\base\r\n"
                  "Subject New files\r\nGroup 1\r\n");
  test::RunOptions options;
  options.cwd = dir / "board";
  // Runs the built heraldo in place, not the copy in bin, which has no heraldow beside it in this
  // test.
  test::RunResult run = test::runProgram(test::heraldoExe(), {"announce"}, options);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(handoffFilesLeft().empty());

  test::RunResult dump = test::runProgram(test::msgdumpExe(), {board("msg/squish/base")});
  ASSERT_EQ(dump.status, 0) << dump.output << dump.errors;
  std::smatch count;
  // The match points into dump.output, which must stay unchanged until count[1] has been read.
  ASSERT_TRUE(std::regex_search(dump.output, count, std::regex("\\(Squish\\), (\\d+) messages")))
      << dump.output.substr(0, 200);
  const int parts = std::stoi(count[1]);
  // With a single part the test would say nothing about splitting.
  EXPECT_GE(parts, 2);
  // The stored count must agree with the numbering: with 3 messages, (1/3), (2/3) and (3/3) must
  // each be found.
  for (int part = 1; part <= parts; ++part) {
    std::string subject = "Subject:    New files (" + std::to_string(part) + "/" + std::to_string(parts) + ")";
    EXPECT_NE(dump.output.find(subject), std::string::npos) << subject;
  }
  // A sample of eight files, i = 0, 99 and so on up to 693, spread from the first part to the end.
  for (int i = 0; i < 700; i += 99) {
    std::string name = "F" + std::to_string(1000 + i) + ".ZIP";
    // The line break before the name and the space after it pick the line that lists the file; the
    // name is also repeated at the end of the description.
    std::size_t first = dump.output.find("\n" + name + " ");
    ASSERT_NE(first, std::string::npos) << name;
    // A second hit would mean that the file was listed twice, for example at the end of one part
    // and the start of the next.
    EXPECT_EQ(dump.output.find("\n" + name + " ", first + 1), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace heraldo
