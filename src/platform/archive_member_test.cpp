// The description member is FILE_ID.DIZ or DESC.SDI at the archive's top
// level and nothing else: a name in a directory, a climbing or absolute
// name, a link, an encrypted member or one longer than the cap gives no
// description. Read in this process, over bytes in memory and a descriptor.
#include "platform/archive_member.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/archive_test_files.h"
#include "test_support.h"

namespace heraldo {
namespace {

using test::storedLha;
using test::storedZip;
using test::ZipMember;

// As a whole multiple of 1024 this cap is worded "64 KiB" in a failure message, which the
// false-size test compares literally.
constexpr std::size_t kCap = 64 * 1024;

// The bytes need to live only for the call: the result owns its text, so a temporary archive may
// be passed.
MemberResult readBytes(const std::string& bytes, std::size_t cap = kCap) {
  return readDescriptionMember(bytes.data(), bytes.size(), cap);
}

// The whole name is compared once a single "./" is taken off, so "././FILE_ID.DIZ" leaves
// "./FILE_ID.DIZ" and ".//FILE_ID.DIZ" leaves "/FILE_ID.DIZ", both rank 0. A backslash is an
// ordinary character here, and a trailing space or slash already makes the lengths differ.
TEST(DescriptionMemberRank, OnlyTheTwoNamesAtTheTopLevelWithoutRegardToCase) {
  const struct {
    const char* name;
    int rank;
  } cases[] = {
      {"FILE_ID.DIZ", 1},    {"file_id.diz", 1},     {"File_Id.Diz", 1},
      {"./FILE_ID.DIZ", 1},  {"DESC.SDI", 2},        {"desc.sdi", 2},
      {"../FILE_ID.DIZ", 0}, {"/FILE_ID.DIZ", 0},    {"dir/FILE_ID.DIZ", 0},
      {"dir\\FILE_ID.DIZ", 0}, {".//FILE_ID.DIZ", 0}, {"././FILE_ID.DIZ", 0},
      {"FILE_ID.DIZ/", 0},   {"FILE_ID.DIZ ", 0},    {"FILE_ID.DI", 0},
      {"XFILE_ID.DIZ", 0},   {"", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(descriptionMemberRank(c.name), c.rank) << c.name;
  }
}

// The two rows holding both names pin the result against member order: DESC.SDI is only kept while
// the walk goes on, FILE_ID.DIZ ends it. An empty FILE_ID.DIZ is Found with empty text, so only
// the outcome tells it from NoMember, and both fields are checked.
TEST(ReadDescriptionMember, TakesTheMemberByItsPlaceAndName) {
  const std::string diz = "Great tool v1.0\r\nby somebody\r\n";
  const std::string sdi = "The SDI text";
  const struct {
    const char* what;
    std::vector<ZipMember> members;
    MemberOutcome outcome;
    std::string text;
  } cases[] = {
      {"FILE_ID.DIZ among others", {{"README.TXT", "read me"}, {"FILE_ID.DIZ", diz}, {"A.EXE", "MZ"}},
       MemberOutcome::Found, diz},
      {"lower-case name", {{"file_id.diz", diz}}, MemberOutcome::Found, diz},
      {"DESC.SDI alone", {{"A.EXE", "MZ"}, {"desc.sdi", sdi}}, MemberOutcome::Found, sdi},
      {"FILE_ID.DIZ after DESC.SDI", {{"DESC.SDI", sdi}, {"FILE_ID.DIZ", diz}}, MemberOutcome::Found, diz},
      {"FILE_ID.DIZ before DESC.SDI", {{"FILE_ID.DIZ", diz}, {"DESC.SDI", sdi}}, MemberOutcome::Found, diz},
      {"empty FILE_ID.DIZ", {{"FILE_ID.DIZ", ""}}, MemberOutcome::Found, ""},
      {"in a directory", {{"dir/FILE_ID.DIZ", diz}}, MemberOutcome::NoMember, ""},
      {"climbing name", {{"../FILE_ID.DIZ", diz}}, MemberOutcome::NoMember, ""},
      {"absolute name", {{"/FILE_ID.DIZ", diz}}, MemberOutcome::NoMember, ""},
      {"a directory named so", {{"FILE_ID.DIZ/", ""}}, MemberOutcome::NoMember, ""},
      {"no description", {{"A.EXE", "MZ"}}, MemberOutcome::NoMember, ""},
  };
  for (const auto& c : cases) {
    const MemberResult got = readBytes(storedZip(c.members));
    EXPECT_EQ(got.outcome, c.outcome) << c.what << ": " << got.why;
    EXPECT_EQ(got.text, c.text) << c.what;
  }
}

// README.TXT stands first so that the reader must get past one member's header and data to reach
// the description. Level 1 headers are three bytes longer than level 0 ones.
TEST(ReadDescriptionMember, LhaLevelZeroAndOneHeaders) {
  const std::string diz = "LHA packed\r\n";
  for (int level : {0, 1}) {
    const MemberResult got =
        readBytes(storedLha({{"README.TXT", "hi"}, {"FILE_ID.DIZ", diz}}, level));
    EXPECT_EQ(got.outcome, MemberOutcome::Found) << level << ": " << got.why;
    EXPECT_EQ(got.text, diz) << level;
  }
}

// Both sides of the limit: 100 bytes pass, because the reader asks for up to 101, gets 100 and
// then meets the end. With 101 the size in the header already exceeds the cap, and the member is
// refused before its data is read. 100 is no multiple of 1024, hence "bytes" in the message.
TEST(ReadDescriptionMember, AMemberLongerThanTheCapIsNoDescription) {
  const std::string exact(100, 'x');
  EXPECT_EQ(readBytes(storedZip({{"FILE_ID.DIZ", exact}}), 100).text, exact);
  const std::string longer(101, 'x');
  const MemberResult got = readBytes(storedZip({{"FILE_ID.DIZ", longer}}), 100);
  EXPECT_EQ(got.outcome, MemberOutcome::Failed);
  EXPECT_EQ(got.why, "the description is longer than 100 bytes");
  EXPECT_TRUE(got.text.empty());
}

TEST(ReadDescriptionMember, FalseSizesNeverGiveMoreThanTheCap) {
  // A header that claims more than the cap is refused unread; one that
  // claims less than the member holds is read no further than the cap.
  const MemberResult claimsHuge =
      readBytes(storedZip({{"FILE_ID.DIZ", "short", 1u << 30}}));
  EXPECT_EQ(claimsHuge.outcome, MemberOutcome::Failed);
  EXPECT_EQ(claimsHuge.why, "the description is longer than 64 KiB");
  const MemberResult claimsSmall =
      readBytes(storedZip({{"FILE_ID.DIZ", std::string(200000, 'y'), 10}}));
  // Found and Failed are both accepted, as the library decides what it makes of the bytes past the
  // claimed 10. What must hold is that the member was recognised and that its text stays within
  // the cap.
  EXPECT_NE(claimsSmall.outcome, MemberOutcome::NoMember) << claimsSmall.why;
  EXPECT_LE(claimsSmall.text.size(), kCap);
}

// The text row starts with the member's own name to show that content alone makes no archive. In
// the binary row the literal is split after \x7f because the E that follows is a hex digit and
// would join the escape; its length is 1 + 3 + 3 = 7.
TEST(ReadDescriptionMember, BytesThatAreNoArchive) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"text", "FILE_ID.DIZ\r\nThis is a text file, not an archive.\r\n"},
      {"binary", std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(500, '\x90')},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readBytes(c.bytes).outcome, MemberOutcome::NotArchive) << c.what;
  }
}

TEST(ReadDescriptionMember, DamagedArchivesFailOrHaveNoMember) {
  // The first cut keeps the 30 fixed bytes of the local header, the 11 of the name and 2500 of the
  // 5000 data bytes; the cut at 20 ends within the fixed part.
  const std::string zip = storedZip({{"FILE_ID.DIZ", std::string(5000, 'z')}});
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut inside the member", zip.substr(0, 30 + 11 + 2500)},
      {"cut inside the header", zip.substr(0, 20)},
      {"zip signature then junk", std::string("PK\3\4", 4) + std::string(300, '\xA5')},
      {"LHA cut inside the member", storedLha({{"FILE_ID.DIZ", std::string(5000, 'l')}}, 0).substr(0, 1000)},
  };
  for (const auto& c : cases) {
    const MemberResult got = readBytes(c.bytes);
    // Which outcome a damaged archive gives is left open. The fixed rule is that it is not Found
    // and that the part unpacked before the damage is not handed out.
    EXPECT_NE(got.outcome, MemberOutcome::Found) << c.what;
    EXPECT_TRUE(got.text.empty()) << c.what;
  }
}

// A regular file can seek, so this also takes the path where the skip and seek callbacks are set,
// unlike the tests over memory. The descriptor is freshly opened, so the archive starts at offset
// 0.
TEST(ReadDescriptionMember, ReadsThroughADescriptorFromItsPosition) {
  test::TempDir dir;
  const std::string diz = "From a descriptor\r\n";
  test::writeFile(dir / "a.zip", storedZip({{"A.EXE", "MZ"}, {"FILE_ID.DIZ", diz}}));
  const int fd = ::open((dir / "a.zip").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The descriptor stays the caller's: the reader sets no close callback, so the test closes it.
  const MemberResult got = readDescriptionMember(fd, kCap);
  ::close(fd);
  EXPECT_EQ(got.outcome, MemberOutcome::Found) << got.why;
  EXPECT_EQ(got.text, diz);
}

}  // namespace
}  // namespace heraldo
