// heraldow storing into JAM bases: the '!' area paths.
#include <gtest/gtest.h>

#include "msgbase/area_reader.h"
#include "test_messages.h"
#include "test_support.h"
#include "handoff_test_files.h"
#include "heraldow/message_from_record.h"

namespace heraldo {
namespace {

using test::exampleRecord;
using test::handoffMessage;
using test::kExampleText;
using test::runHeraldowOn;
using test::writtenLine;


// Hands heraldow records with a '!' area path and checks the JAM base it writes, both through the
// test reader and as raw files. The first test stores two messages in a new base and compares file
// names, header fields, control lines and text. The second offers a message to a base whose header
// is unusable and expects an error with the files unchanged.
TEST(HeraldowJam, StoresUnderThePathWithoutTheBangAndShowsThatPath) {
  test::TempDir tmp;
  test::makeDirs(tmp / "jam");
  test::RunResult r = runHeraldowOn(tmp, handoffMessage(exampleRecord("!jam/files"), kExampleText) +
                                     handoffMessage(exampleRecord("!jam/files", "Second"), ""));
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.output, writtenLine("jam/files") + writtenLine("jam/files"));
  EXPECT_EQ(test::listDir(tmp / "jam"),
            (std::vector<std::string>{"files.jdt", "files.jdx", "files.jhr", "files.jlr"}));

  std::vector<StoredMessage> messages;
  ASSERT_TRUE(test::readArea(AreaType::Jam, tmp / "jam/files", messages));
  ASSERT_EQ(messages.size(), 2u);
  const MessageHeader& h = messages[0].header;
  EXPECT_EQ(h.attributes, 0x01000001u);  // Local, echomail; not Sent
  EXPECT_EQ(h.from, "Joe Sysop");
  EXPECT_EQ(h.to, "All");
  EXPECT_EQ(h.subject, "New files");
  EXPECT_EQ(h.dateText, "07 Mar 95  14:05:09");
  EXPECT_EQ(h.origin, (NetAddress{2, 244, 1234, 0}));
  EXPECT_EQ(messages[0].control, "\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2 v0.28b");
  EXPECT_EQ(messages[0].text, kExampleText);
  // JAM messages are numbered from 1, in the order of the hand-off file.
  EXPECT_EQ(messages[1].number, 2u);
  EXPECT_EQ(messages[1].header.subject, "Second");
  // An empty body is a valid message: it reads back as empty and adds nothing to the text file.
  EXPECT_EQ(messages[1].text, "");
  // The text file holds the bodies only: control lines are subfields.
  EXPECT_EQ(test::readFile(tmp / "jam/files.jdt"), kExampleText);
}

TEST(HeraldowJam, ADamagedBaseIsRefusedAndLeftAsItIs) {
  test::TempDir tmp;
  // The block is as long as a JAM base header but does not begin with the JAM signature, so only
  // its content is wrong, not its size.
  const std::string header = std::string(1024, '\x07');
  test::writeFile(tmp / "bad.jhr", header);
  // The other three files exist too, so the base does not look like one left half created.
  for (const char* ext : {".jdt", ".jdx", ".jlr"}) test::writeFile(tmp / ("bad" + std::string(ext)), "");
  test::RunResult r = runHeraldowOn(tmp, handoffMessage(exampleRecord("!bad"), kExampleText));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, "Error opening area for write!\n");
  // The general message goes to standard output, the reason to standard error.
  EXPECT_NE(r.errors.find("damaged JAM base"), std::string::npos) << r.errors;
  // Header and index must keep their exact bytes: a refused base is neither repaired nor started
  // afresh.
  EXPECT_EQ(test::readFile(tmp / "bad.jhr"), header);
  EXPECT_EQ(test::readFile(tmp / "bad.jdx"), "");
}

}  // namespace
}  // namespace heraldo
