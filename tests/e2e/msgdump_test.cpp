// msgdump end to end on areas written through the layer.
#include <gtest/gtest.h>

#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

// Stores one example message in a *.MSG, a Squish and a JAM area, runs msgdump on them and
// compares its whole output with the texts below. AREA in these texts is a placeholder that
// withArea fills with the name the heading should show. The second test damages copies of the
// bases and expects an error and no dump.
const std::string kMsgDump =
    "Area AREA (*.MSG), 1 message\n"
    "\n"
    "Message 2\n"
    "  From:       Joe Sysop\n"
    "  To:         All\n"
    "  Subject:    New files\n"
    "  Date:       07 Mar 95  14:05:09\n"
    "  Written:    1995-03-07 14:05:08\n"
    "  Arrived:    1995-03-07 14:05:08\n"
    "  Origin:     244/1234\n"
    "  Dest:       244/1234\n"
    "  Attributes: 0x0100 Local\n"
    "  ^AMSGID: 2:244/1234 0123abcd\n"
    "  ^APID: Heraldo/2 v0.28b\n"
    "\n"
    "Line one\n"
    "Line two\n";

// Unlike *.MSG, the addresses show zone and point, the attributes have 32 bits (0x100 Local plus
// 0x20000 UmsgidPresent) and numbering starts at 1. Written is a second behind the date text
// because DOS time holds even seconds only.
const std::string kSquishDump =
    "Area AREA (Squish), 1 message\n"
    "\n"
    "Message 1\n"
    "  From:       Joe Sysop\n"
    "  To:         All\n"
    "  Subject:    New files\n"
    "  Date:       07 Mar 95  14:05:09\n"
    "  Written:    1995-03-07 14:05:08\n"
    "  Arrived:    1995-03-07 14:05:08\n"
    "  Origin:     2:244/1234.0\n"
    "  Dest:       2:244/1234.0\n"
    "  Attributes: 0x00020100 Local|UmsgidPresent\n"
    "  UMSGID:     1\n"
    "  ^AMSGID: 2:244/1234 0123abcd\n"
    "  ^APID: Heraldo/2 v0.28b\n"
    "\n"
    "Line one\n"
    "Line two\n";

// A JAM dump has no Arrived, Dest or UMSGID line, and its attribute bits are its own: Local is 0x1
// here, not 0x100.
const std::string kJamDump =
    "Area AREA (JAM), 1 message\n"
    "\n"
    "Message 1\n"
    "  From:       Joe Sysop\n"
    "  To:         All\n"
    "  Subject:    New files\n"
    "  Date:       07 Mar 95  14:05:09\n"
    "  Written:    1995-03-07 14:05:08\n"
    "  Origin:     2:244/1234.0\n"
    "  Attributes: 0x01000001 Local|TypeEcho\n"
    "  ^AMSGID: 2:244/1234 0123abcd\n"
    "  ^APID: Heraldo/2 v0.28b\n"
    "\n"
    "Line one\n"
    "Line two\n";

// Works on a copy, so the constants stay as they are. The search is case-sensitive and passes over
// the word Area before the placeholder; a text without AREA would make replace throw.
std::string withArea(std::string dump, const std::string& area) {
  return dump.replace(dump.find("AREA"), 4, area);
}

class MsgdumpTest : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running on areas that were not written.
  void SetUp() override {
    MessageBase base;
    ASSERT_TRUE(test::outcome(test::storeMessage(base, tmp / "msgs", AreaType::Msg, test::exampleHeader(),
                                   test::kExampleControl, test::kExampleText)));
    ASSERT_TRUE(test::outcome(test::storeMessage(base, tmp / "base", AreaType::Squish, test::exampleHeader(),
                                   test::kExampleControl, test::kExampleText)));
    ASSERT_TRUE(test::outcome(test::storeMessage(base, tmp / "echo", AreaType::Jam, test::exampleHeader(),
                                   test::kExampleControl, test::kExampleText)));
  }
  // Running inside the directory lets areas go by short relative names, so no temporary path gets
  // into the expected heading.
  test::RunResult dump(const std::string& area) {
    test::RunOptions options;
    options.cwd = tmp.path();
    return test::runProgram(test::msgdumpExe(), {area}, options);
  }

  test::TempDir tmp;
};

TEST_F(MsgdumpTest, ShowsEveryFieldOfAllThreeAreaTypes) {
  test::RunResult r = dump("msgs");
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.output, withArea(kMsgDump, "msgs"));
  // The mark and the extension, in either case, are optional and left out of the heading.
  for (const char* name : {"base", "$base", "base.sqd", "$base.SQD"}) {
    r = dump(name);
    EXPECT_EQ(r.status, 0) << name << r.errors;
    EXPECT_EQ(r.output, withArea(kSquishDump, "base")) << name;
  }
  for (const char* name : {"echo", "!echo", "echo.jhr", "echo.JHR"}) {
    r = dump(name);
    EXPECT_EQ(r.status, 0) << name << r.errors;
    EXPECT_EQ(r.output, withArea(kJamDump, "echo")) << name;
  }
}

TEST_F(MsgdumpTest, MissingOrDamagedBasesEndWithStatusOne) {
  std::string sqd = test::readFile(tmp / "base.sqd");
  // The first byte after the 256-byte base header. The index is copied unchanged, so the frame is
  // the only thing wrong.
  sqd[256] = 'X';  // the frame signature
  test::writeFile(tmp / "bad.sqd", sqd);
  test::writeFile(tmp / "bad.sqi", test::readFile(tmp / "base.sqi"));
  std::string jhr = test::readFile(tmp / "echo.jhr");
  // The first message header follows the fixed 1024-byte header of the file.
  jhr[1024] = 'X';  // the message header's signature
  test::writeFile(tmp / "badjam.jhr", jhr);
  for (const char* ext : {".jdt", ".jdx", ".jlr"})
    test::writeFile(tmp / ("badjam" + std::string(ext)), test::readFile(tmp / ("echo" + std::string(ext))));
  // $msgs asks for a Squish base where only a *.MSG directory exists.
  for (const char* name : {"nothing", "$msgs", "bad", "!nothing", "!badjam"}) {
    test::RunResult r = dump(name);
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.output, "") << name;
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(r.errors.rfind("msgdump: ", 0), 0u) << name << ": " << r.errors;
  }
  // The loop would also pass if a copy were simply not found; these two lines pin the error to the
  // damaged byte.
  EXPECT_NE(dump("bad").errors.find("frame signature missing"), std::string::npos);
  EXPECT_NE(dump("badjam").errors.find("no message header there"), std::string::npos);
  EXPECT_EQ(test::runProgram(test::msgdumpExe(), {}).status, 1);
}

}  // namespace
}  // namespace heraldo
