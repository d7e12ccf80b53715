// The parent takes from the archive reader's answer only what its form
// allows: anything else is a failure, never a description.
#include "platform/archive_answer.h"

#include <gtest/gtest.h>

#include <string>

namespace heraldo {
namespace {

// Writes the form without the encoder, so that a length can contradict its body. The low byte goes
// first: 201 becomes C9 00 00 00.
std::string answer(char outcome, std::uint32_t length, const std::string& body) {
  std::string a(1, outcome);
  for (int i = 0; i < 4; ++i) a += static_cast<char>((length >> (8 * i)) & 0xFF);
  return a + body;
}

// The member cap is 100 here, yet the reason of 300 bytes comes back as 200: reasons have a limit
// of their own, which does not depend on the cap. The empty Found member must stay Found and not
// turn into NoDescription.
TEST(ArchiveAnswer, WhatIsEncodedDecodesAlike) {
  const struct {
    MemberResult member;
    DescriptionOutcome outcome;
    std::string text, why;
  } cases[] = {
      {{MemberOutcome::Found, "Tool\r\n\xDB", {}}, DescriptionOutcome::Found, "Tool\r\n\xDB", ""},
      {{MemberOutcome::Found, "", {}}, DescriptionOutcome::Found, "", ""},
      {{MemberOutcome::NoMember, {}, {}}, DescriptionOutcome::NoDescription, "", ""},
      {{MemberOutcome::NotArchive, {}, {}}, DescriptionOutcome::NoDescription, "", ""},
      {{MemberOutcome::Failed, {}, "the description is encrypted"}, DescriptionOutcome::Failed, "",
       "the description is encrypted"},
      {{MemberOutcome::Failed, {}, std::string(300, 'w')}, DescriptionOutcome::Failed, "",
       std::string(200, 'w')},
  };
  for (const auto& c : cases) {
    const ArchiveDescription got = decodeArchiveAnswer(encodeArchiveAnswer(c.member), 100);
    EXPECT_EQ(got.outcome, c.outcome) << c.why;
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.why, c.why);
  }
}

TEST(ArchiveAnswer, AnythingElseIsAMalformedAnswer) {
  // Each row breaks the form in one way. The short header needs an explicit length, because a
  // plain literal would end at its first NUL, and outcome 4 is the first value after Failed.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"short header", std::string("\0\0\0", 3)},
      {"length beyond the bytes", answer('\0', 10, "abc")},
      {"length short of the bytes", answer('\0', 2, "abc")},
      {"unknown outcome", answer('\4', 0, "")},
      {"found beyond the cap", answer('\0', 101, std::string(101, 'x'))},
      {"no member with bytes", answer('\1', 1, "x")},
      {"reason beyond its room", answer('\3', 201, std::string(201, 'r'))},
  };
  for (const auto& c : cases) {
    const ArchiveDescription got = decodeArchiveAnswer(c.bytes, 100);
    EXPECT_EQ(got.outcome, DescriptionOutcome::Failed) << c.what;
    // The exact text matters: a Failed answer that was accepted would also give the outcome
    // Failed, but with its own reason.
    EXPECT_EQ(got.why, "the archive reader sent a malformed answer") << c.what;
    EXPECT_TRUE(got.text.empty()) << c.what;
  }
  // At the cap it is still a description.
  EXPECT_EQ(decodeArchiveAnswer(answer('\0', 100, std::string(100, 'x')), 100).outcome,
            DescriptionOutcome::Found);
}

TEST(ArchiveAnswer, OnlyPrintableAsciiOfAReasonIsKept) {
  // Ten bytes go in and eight come out. The escape byte and \xFF are dropped, while "[2J" is
  // printable and stays, harmless without its escape.
  EXPECT_EQ(decodeArchiveAnswer(answer('\3', 10, "bad\x1b[2J\xFFok"), 100).why, "bad[2Jok");
  // Nothing of this reason survives, so the stock sentence stands in for an empty one.
  EXPECT_EQ(decodeArchiveAnswer(answer('\3', 2, "\r\n"), 100).why, "the archive reader failed");
}

}  // namespace
}  // namespace heraldo
