// Quiet runs for cron and the console's character set: an announce run that
// finds nothing new and meets nothing prints nothing; any other run prints
// its lines as always; a UTF-8 console gets every line in UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_board.h"
#include "test_support.h"

namespace heraldo {
namespace {

// True when the bytes are well-formed UTF-8 sequences.
bool validUtf8(const std::string& text) {
  // Walks the text one sequence at a time: the lead byte tells how many continuation bytes must
  // follow, and i then jumps over them all. Empty text passes, so the callers also look for a line
  // they expect.
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t more = 0;
    // The ranges are tested from the top down, so the later branches need a lower bound only. A
    // lead of 0xF8 or more falls into the 0xE0 branch and is refused just below; the code page 437
    // marker 0xFE goes that way. 0xC0 and 0xC1 are refused with the stray continuation bytes, as
    // they could only begin overlong forms.
    if (lead >= 0xF0 && lead < 0xF8) more = 3;
    else if (lead >= 0xE0) more = 2;
    else if (lead >= 0xC2) more = 1;
    else if (lead >= 0x80) return false;
    if (more > 0 && lead >= 0xF8) return false;
    // Keeps text[i + k] within the text: a lone "\xE2\x96" has i = 0, more = 2 and size 2, so it
    // is refused as cut short.
    if (i + more >= text.size() && more > 0) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += more + 1;
  }
  return true;
}

class QuietRun : public ::testing::Test {
 protected:
  void SetUp() override {
    board.sysfile({test::boardArea("ONE", 1, board.dir / "files/one/")});
    board.file("one/FIRST.ZIP");
    test::writeFile(board.dir / "files/one/FILES.BBS", "FIRST.ZIP The first file\r\n");
  }

  // SetUp writes no configuration, so each test calls this before its first run. The settings are
  // joined directly to the fixed lines and must end with their own "\n".
  void configure(const std::string& settings) {
    board.config(settings + "AllListName ALL.TXT\nNewListName NEW.TXT\nSubject New files\nGroup 1\n");
  }

  void addSecondFile() {
    board.file("one/SECOND.ZIP");
    test::writeFile(board.dir / "files/one/FILES.BBS",
                    "FIRST.ZIP The first file\r\nSECOND.ZIP The second file\r\n");
  }

  test::Board board;
};

TEST_F(QuietRun, NothingNewPrintsNothingAndEndsWithStatusZero) {
  configure("Quiet\n");
  ASSERT_EQ(board.run("init").status, 0);
  test::RunResult r = board.run("announce");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors, "");
}

TEST_F(QuietRun, ANewFilePrintsTheLinesAsWithoutQuiet) {
  // The same announcement made twice, without and with Quiet.
  auto announceSecondFile = [&](const std::string& settings) {
    configure(settings);
    // Takes the board back to one file before init, so that SECOND.ZIP is new again in the second
    // round. In the first round there is nothing to remove, which is no error.
    std::filesystem::remove(board.dir / "files/one/SECOND.ZIP");
    test::writeFile(board.dir / "files/one/FILES.BBS", "FIRST.ZIP The first file\r\n");
    // ASSERT_EQ can't stand here, because it returns without a value and the lambda returns a
    // RunResult.
    EXPECT_EQ(board.run("init").status, 0);
    addSecondFile();
    return board.run("announce");
  };
  const test::RunResult loud = announceSecondFile("");
  const test::RunResult quiet = announceSecondFile("Quiet\n");
  EXPECT_EQ(loud.status, 0) << loud.output;
  EXPECT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_NE(quiet.output.find("\xFE ONE          ... 1 File announced"), std::string::npos) << quiet.output;
  // The elapsed time may differ; everything before it is the same.
  const auto beforeTime = [](const std::string& output) {
    // Finds the last " second", then the line end before it, and cuts there: "x\n\n0 seconds."
    // becomes "x\n". The pattern fits both "1 second" and "2 seconds".
    return output.substr(0, output.rfind('\n', output.rfind(" second")));
  };
  EXPECT_EQ(beforeTime(quiet.output), beforeTime(loud.output));
  EXPECT_EQ(quiet.output.find("HERALDO; "), 0u) << quiet.output;
}

TEST_F(QuietRun, AFailureIsAlwaysPrintedWithTheBanner) {
  configure("Quiet\n");
  ASSERT_EQ(board.run("init").status, 0);
  // The directory goes only after init has succeeded, so the failure belongs to announce alone.
  std::filesystem::remove_all(board.dir / "fb");
  test::RunResult r = board.run("announce");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output.find("HERALDO; "), 0u) << r.output;
  EXPECT_NE(r.output.find("FilebaseDir "), std::string::npos) << r.output;
}

TEST_F(QuietRun, OtherCommandsPrintAsAlways) {
  configure("Quiet\n");
  test::RunResult r = board.run("init");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("\xFE ONE          ... 1 File(s).\n"), std::string::npos) << r.output;
}

TEST_F(QuietRun, AUtf8ConsoleGetsTheMarkerAsABlackSquare) {
  configure("ConsoleCharset UTF-8\n");
  for (const char* command : {"init", "filelist"}) {
    test::RunResult r = board.run(command);
    EXPECT_EQ(r.status, 0) << command << r.output;
    // One marker left as the raw byte 0xFE anywhere in the output would fail this, even if the
    // line looked for below were right.
    EXPECT_TRUE(validUtf8(r.output)) << command << r.output;
    EXPECT_NE(r.output.find("\u25A0 ONE          ... "), std::string::npos) << command << r.output;
  }
  // heraldow's lines too: they go among heraldo's.
  addSecondFile();
  test::RunResult r = board.run("announce");
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(validUtf8(r.output)) << r.output;
  EXPECT_NE(r.output.find("\u25A0 Written announce message in area "), std::string::npos) << r.output;
}

TEST_F(QuietRun, TheDefaultConsoleKeepsCodePage437) {
  configure("");
  test::RunResult r = board.run("init");
  EXPECT_NE(r.output.find("\xFE ONE"), std::string::npos) << r.output;
}

TEST_F(QuietRun, AnUnknownConsoleCharsetIsRefusedByName) {
  // Any value but the two known names must stop even init, with status 1 and the refused value
  // quoted in the message.
  configure("ConsoleCharset KOI8-R\n");
  test::RunResult r = board.run("init");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("ConsoleCharset must be CP437 or UTF-8, not \"KOI8-R\".\n"), std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace heraldo
