// The digest and the name-based ids the feed's entries are known by.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "weblist/feed_ids.h"
#include "weblist/feed_sha1.h"

namespace heraldo {
namespace {

std::string hex(const Sha1Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::uint8_t byte : digest) {
    text += kHex[byte >> 4];
    text += kHex[byte & 15];
  }
  return text;
}

// Lengths around the padding's edges (55, 56, 64 bytes) and two blocks.
TEST(Sha1, KnownDigests) {
  struct Case {
    std::string message;
    const char* digest;
  };
  const Case cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {std::string(55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a"},
      {std::string(56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699"},
      {std::string(64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d"},
      {std::string(119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(sha1(c.message)), c.digest) << c.message.size();
}

TEST(NameBasedUuid, TheStandardsExample) {
  // The DNS namespace and "www.example.com".
  const Uuid dns = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                    0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
  EXPECT_EQ(uuidUrn(nameBasedUuid(dns, "www.example.com")), "urn:uuid:2ed6657d-e927-568b-95e1-2665a8aea6a2");
}

// The same board and file give the same id in every run; any of the
// board's address, the area, the name, the size or the date gives another.
TEST(FeedIds, SameFileSameIdAnyChangeAnother) {
  const Uuid board = boardFeedUuid({2, 245, 100});
  EXPECT_EQ(board, boardFeedUuid({2, 245, 100}));
  const std::string id = uuidUrn(fileEntryUuid(board, 12, "FOO.ZIP", 1023, 0x2C82));
  EXPECT_EQ(id, uuidUrn(fileEntryUuid(boardFeedUuid({2, 245, 100}), 12, "FOO.ZIP", 1023, 0x2C82)));
  EXPECT_EQ(id.size(), 45u);
  EXPECT_EQ(id[23], '5');  // version 5

  const std::set<std::string> ids = {
      id,
      uuidUrn(fileEntryUuid(boardFeedUuid({2, 245, 101}), 12, "FOO.ZIP", 1023, 0x2C82)),
      uuidUrn(fileEntryUuid(boardFeedUuid({1, 245, 100}), 12, "FOO.ZIP", 1023, 0x2C82)),
      uuidUrn(fileEntryUuid(board, 13, "FOO.ZIP", 1023, 0x2C82)),
      uuidUrn(fileEntryUuid(board, 12, "FOO.ZIQ", 1023, 0x2C82)),
      uuidUrn(fileEntryUuid(board, 12, "FOO.ZIP", 1024, 0x2C82)),
      uuidUrn(fileEntryUuid(board, 12, "FOO.ZIP", 1023, 0x2C83)),
      // The parts cannot run into each other.
      uuidUrn(fileEntryUuid(board, 1, "2FOO.ZIP", 1023, 0x2C82)),
      uuidUrn(boardFeedUuid({2, 245, 100})),
  };
  EXPECT_EQ(ids.size(), 9u);
  // Address fields above 32767 are numbers of their own, not negative ones.
  EXPECT_NE(boardFeedUuid({2, -1, 1}), boardFeedUuid({2, 1, 1}));
}

}  // namespace
}  // namespace heraldo
