// heraldo tells the tosser which areas received announcements.
//
// With the real tosser crashmail (Debian package crashmail; the test is
// skipped without it): heraldo announces into a *.MSG area and a JAM base
// and lists their tags, crashmail scans the listed areas and exports the
// messages into a packet, which is decoded and checked field by field.
// Without a tosser: the list holds each tag once over several runs, is only
// ever appended to, and stays whole when runs append at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "msgbase/area_reader.h"
#include "platform/byte_order.h"
#include "test_board.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

std::string crashmailProgram() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/crashmail";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// One message of an FTS-0001 type 2 packet.
struct PacketMessage {
  std::uint16_t origNode = 0, destNode = 0, origNet = 0, destNet = 0, attributes = 0;
  std::string date, to, from, subject, text;
};

// The messages of a packet: the 58-byte packet header, then packed
// messages (type word 2, six words, a 20-byte date, three NUL-ended names,
// the NUL-ended text), ended by a type word 0. False when it is cut short.
bool decodePacket(const std::string& bytes, std::vector<PacketMessage>& messages) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t at = 58;
  auto cString = [&](std::string& out, std::size_t limit) {
    std::size_t nul = bytes.find('\0', at);
    if (nul == std::string::npos || nul - at > limit) return false;
    out = bytes.substr(at, nul - at);
    at = nul + 1;
    return true;
  };
  while (at + 2 <= bytes.size()) {
    std::uint16_t type = getU16(p + at);
    if (type == 0) return true;
    if (type != 2 || at + 34 > bytes.size()) return false;
    PacketMessage m;
    m.origNode = getU16(p + at + 2);
    m.destNode = getU16(p + at + 4);
    m.origNet = getU16(p + at + 6);
    m.destNet = getU16(p + at + 8);
    m.attributes = getU16(p + at + 10);
    m.date = getText(p + at + 14, 20);
    at += 34;
    if (!cString(m.to, 35) || !cString(m.from, 35) || !cString(m.subject, 71) ||
        !cString(m.text, bytes.size()))
      return false;
    messages.push_back(std::move(m));
  }
  return false;
}

// The control lines ("MSGID: ...") and the AREA line of a packet text.
std::map<std::string, std::string> kludgesOf(const std::string& text) {
  std::map<std::string, std::string> kludges;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\r', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    bool soh = !line.empty() && line[0] == '\x01';
    if (soh) line.erase(0, 1);
    std::size_t colon = line.find(':');
    if ((soh || line.rfind("AREA:", 0) == 0) && colon != std::string::npos)
      kludges[line.substr(0, colon)] = line.substr(colon + 1 + (line[colon + 1] == ' '));
  }
  return kludges;
}

TEST(TosserEndToEnd, CrashmailExportsWhatHeraldoAnnouncedIntoMsgAndJamAreas) {
  const std::string crashmail = crashmailProgram();
  if (crashmail.empty()) GTEST_SKIP() << "crashmail is not installed (Debian package crashmail)";
  test::Board board;
  const std::string d = board.dir.path();
  for (const char* sub : {"jam", "in", "out", "pkt", "tmp"}) test::makeDirs(board.dir / sub);
  board.sysfile({test::boardArea("UTIL", 1, d + "/files/util/")});
  test::writeFile(board.dir / "files/util/FILES.BBS", "OLD.ZIP  An old file\r\n");
  board.file("util/OLD.ZIP");
  // Short names and texts: this tosser reads JAM lengths with a byte of 0x80
  // or more wrongly, so every length stays below that.
  test::writeFile(board.dir / "HERALDO.CFG",
                  "Address 2:245/100\nSysop Joe\nTo All\nOrigin Test\n"
                  "LoraDir " + d + "/lora\nFilebaseDir " + d + "/fb\n"
                  "Area " + d + "/msg\nTag ANN_MSG\n"
                  "Area !" + d + "/jam/ann\nTag ANN_JAM\n"
                  "EchoTossLog " + d + "/echotoss.log\nSemaphore " + d + "/heraldo.flg\n"
                  "Chrs CP437 2\n"
                  "Subject New\nGroup 1\n");
  ASSERT_EQ(board.run("init").status, 0);
  test::writeFile(board.dir / "files/util/FILES.BBS",
                  "OLD.ZIP  An old file\r\nNEW.ZIP  A new file\r\n");
  board.file("util/NEW.ZIP", 2048);
  test::RunResult announced = board.run("announce");
  ASSERT_EQ(announced.status, 0) << announced.output << announced.errors;
  EXPECT_EQ(test::readFile(board.dir / "echotoss.log"), "ANN_MSG\nANN_JAM\n");
  EXPECT_TRUE(test::exists(board.dir / "heraldo.flg"));

  // What the bases hold, CHRS included (the tosser drops a JAM kludge
  // subfield when it exports, so CHRS is checked here).
  std::vector<StoredMessage> msgs, jams;
  ASSERT_TRUE(test::readArea(AreaType::Msg, board.dir / "msg", msgs));
  ASSERT_TRUE(test::readArea(AreaType::Jam, board.dir / "jam/ann", jams));
  ASSERT_EQ(msgs.size(), 1u);
  ASSERT_EQ(jams.size(), 1u);
  for (const StoredMessage* m : {&msgs[0], &jams[0]})
    EXPECT_NE(m->control.find("\x01" "CHRS: CP437 2"), std::string::npos) << m->control;

  test::writeFile(board.dir / "crashmail.prefs",
                  "SYSOP \"Joe\"\nLOGFILE \"" + d + "/crashmail.log\"\nLOGLEVEL 6\n"
                  "DUPEFILE \"" + d + "/dupes\" 200\nSTATSFILE \"" + d + "/stats\"\n"
                  "DEFAULTZONE 2\nINBOUND \"" + d + "/in\"\nOUTBOUND \"" + d + "/out\"\n"
                  "TEMPDIR \"" + d + "/tmp\"\nCREATEPKTDIR \"" + d + "/tmp\"\n"
                  "PACKETDIR \"" + d + "/pkt\"\nAKA 2:245/100\nNODE 2:245/1 \"\" \"\"\n"
                  "AREA \"BAD\" 2:245/100 MSG \"" + d + "/bad\"\n"
                  "AREA \"ANN_MSG\" 2:245/100 MSG \"" + d + "/msg\"\nEXPORT 2:245/1\n"
                  "AREA \"ANN_JAM\" 2:245/100 JAM \"" + d + "/jam/ann\"\nEXPORT 2:245/1\n");
  test::RunOptions options;
  options.cwd = d;
  test::RunResult tossed = test::runProgram(
      crashmail, {"SETTINGS", d + "/crashmail.prefs", "SCANLIST", d + "/echotoss.log"}, options);
  ASSERT_EQ(tossed.status, 0) << tossed.output << tossed.errors;

  std::vector<PacketMessage> exported;
  for (const auto& entry : fs::directory_iterator(d + "/pkt")) {
    ASSERT_TRUE(decodePacket(test::readFile(entry.path()), exported)) << entry.path();
  }
  ASSERT_EQ(exported.size(), 2u) << test::readFile(board.dir / "crashmail.log");
  std::map<std::string, const StoredMessage*> stored = {{"ANN_MSG", &msgs[0]}, {"ANN_JAM", &jams[0]}};
  for (const PacketMessage& m : exported) {
    std::map<std::string, std::string> kludges = kludgesOf(m.text);
    const std::string area = kludges["AREA"];
    ASSERT_EQ(stored.count(area), 1u) << area;
    const StoredMessage& s = *stored[area];
    EXPECT_EQ(m.from, "Joe") << area;
    EXPECT_EQ(m.to, "All") << area;
    EXPECT_EQ(m.subject, "New") << area;
    EXPECT_EQ(m.origNet, 245);
    EXPECT_EQ(m.origNode, 100);
    EXPECT_EQ("\x01MSGID: " + kludges["MSGID"], s.control.substr(0, s.control.find('\x01', 1)))
        << area;
    EXPECT_EQ(kludges["PID"].rfind("Heraldo/2 v", 0), 0u) << area;
    // The body as stored, followed by what the tosser adds.
    EXPECT_NE(m.text.find(s.text), std::string::npos) << area;
    EXPECT_NE(m.text.find("NEW.ZIP"), std::string::npos) << area;
    EXPECT_NE(m.text.find("SEEN-BY: "), std::string::npos) << area;
  }

  // The tosser marked the JAM message Sent, rewriting its header; heraldo
  // goes on adding to the base it left.
  test::writeFile(board.dir / "files/util/FILES.BBS",
                  "OLD.ZIP  An old file\r\nNEW.ZIP  A new file\r\nTWO.ZIP  Another\r\n");
  board.file("util/TWO.ZIP");
  announced = board.run("announce");
  ASSERT_EQ(announced.status, 0) << announced.output << announced.errors;
  ASSERT_TRUE(test::readArea(AreaType::Jam, board.dir / "jam/ann", jams));
  ASSERT_EQ(jams.size(), 2u);
  EXPECT_NE(jams[0].header.attributes & 0x10, 0u) << "Sent, by the tosser";
  EXPECT_EQ(jams[1].header.attributes, 0x01000001u);
  EXPECT_NE(jams[1].text.find("TWO.ZIP"), std::string::npos);
}


// A board whose two message areas (a *.MSG directory and a JAM base) carry
// tags, with `log` as the tosser's list; init has run.
void tossBoard(test::Board& board, const std::string& log, const std::string& tags) {
  const std::string d = board.dir.path();
  test::makeDirs(board.dir / "jam");
  board.sysfile({test::boardArea("UTIL", 1, d + "/files/util/")});
  test::writeFile(board.dir / "files/util/FILES.BBS", "");
  board.config("Tag " + tags.substr(0, tags.find(' ')) + "\nArea !" + d + "/jam/ann\nTag " +
               tags.substr(tags.find(' ') + 1) + "\nEchoTossLog " + log + "\nSubject New\nGroup 1\n");
  ASSERT_EQ(board.run("init").status, 0);
}

void arrives(test::Board& board, const std::string& name) {
  std::string bbs = test::readFile(board.dir / "files/util/FILES.BBS");
  test::writeFile(board.dir / "files/util/FILES.BBS", bbs + name + "  A new file\r\n");
  board.file("util/" + name);
}

TEST(TosserListEndToEnd, EachTagOnceAfterTwoRunsAndAppendedAfterTheTossersLines) {
  test::Board board;
  const std::string log = board.dir / "echotoss.log";
  tossBoard(board, log, "ANN_MSG ANN_JAM");
  arrives(board, "ONE.ZIP");
  test::RunResult first = board.run("announce");
  ASSERT_EQ(first.status, 0) << first.output << first.errors;
  EXPECT_EQ(test::readFile(log), "ANN_MSG\nANN_JAM\n");
  arrives(board, "TWO.ZIP");
  ASSERT_EQ(board.run("announce").status, 0);
  EXPECT_EQ(test::readFile(log), "ANN_MSG\nANN_JAM\n");
  // Nothing new: nothing to tell.
  test::writeFile(log, "");
  ASSERT_EQ(board.run("announce").status, 0);
  EXPECT_EQ(test::readFile(log), "");
  // The tosser took the list and another program added its own area.
  test::writeFile(log, "OTHER.AREA\r\nann_jam\n");
  arrives(board, "THREE.ZIP");
  ASSERT_EQ(board.run("announce").status, 0);
  EXPECT_EQ(test::readFile(log), "OTHER.AREA\r\nann_jam\nANN_MSG\n");
}

TEST(TosserListEndToEnd, TwoRunsAppendingAtOnceLeaveEachTagOnce) {
  test::TempDir shared;
  const std::string log = shared / "echotoss.log";
  constexpr int kBoards = 3;
  std::vector<std::unique_ptr<test::Board>> boards;
  for (int b = 0; b < kBoards; ++b) {
    boards.push_back(std::make_unique<test::Board>());
    tossBoard(*boards.back(), log, "COMMON BOARD" + std::to_string(b));
    arrives(*boards.back(), "NEW.ZIP");
  }
  std::vector<test::RunResult> results(kBoards);
  std::vector<std::thread> runs;
  for (int b = 0; b < kBoards; ++b)
    runs.emplace_back([&, b] { results[b] = boards[b]->run("announce"); });
  for (std::thread& t : runs) t.join();
  for (const test::RunResult& r : results) EXPECT_EQ(r.status, 0) << r.output << r.errors;
  std::string contents = test::readFile(log);
  std::map<std::string, int> lines;
  for (std::size_t at = 0; at < contents.size();) {
    std::size_t end = contents.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "every line ends";
    ++lines[contents.substr(at, end - at)];
    at = end + 1;
  }
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kBoards + 1)) << contents;
  EXPECT_EQ(lines["COMMON"], 1);
  for (int b = 0; b < kBoards; ++b) EXPECT_EQ(lines["BOARD" + std::to_string(b)], 1) << contents;
}

}  // namespace
}  // namespace heraldo
