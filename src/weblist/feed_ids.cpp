#include "weblist/feed_ids.h"

#include <algorithm>

#include "weblist/feed_sha1.h"
#include "weblist/web_values.h"

namespace heraldo {
namespace {

// The namespace of the boards' feeds, chosen once at random. It must never
// change: every id of every board's feed would change with it, and every
// reader would show every file again.
constexpr Uuid kBoardFeeds = {0x38, 0x7f, 0x9a, 0xb6, 0x23, 0x72, 0x41, 0x83,
                              0x84, 0x6e, 0xc5, 0xc9, 0x5d, 0x6a, 0xca, 0x78};

}  // namespace

Uuid nameBasedUuid(const Uuid& space, std::string_view name) {
  std::string input(space.begin(), space.end());
  input += name;
  const Sha1Digest digest = sha1(input);
  Uuid uuid{};
  std::copy_n(digest.begin(), uuid.size(), uuid.begin());
  uuid[6] = static_cast<std::uint8_t>((uuid[6] & 0x0F) | 0x50);  // version 5
  uuid[8] = static_cast<std::uint8_t>((uuid[8] & 0x3F) | 0x80);  // the RFC's variant
  return uuid;
}

std::string uuidUrn(const Uuid& uuid) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "urn:uuid:";
  for (std::size_t i = 0; i < uuid.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[uuid[i] >> 4];
    text += kHex[uuid[i] & 15];
  }
  return text;
}

Uuid boardFeedUuid(const FidoAddress& address) {
  // The address fields are stored as 16-bit numbers but go up to 65535.
  auto field = [](std::int16_t value) { return std::to_string(static_cast<std::uint16_t>(value)); };
  return nameBasedUuid(kBoardFeeds, field(address.zone) + ":" + field(address.net) + "/" + field(address.node));
}

Uuid fileEntryUuid(const Uuid& board, std::int16_t areaNumber, std::string_view fileName, std::uint32_t size,
                   std::uint16_t dosDate) {
  // '/' is in no file name, so the parts cannot run into each other.
  std::string name = std::to_string(areaNumber) + "/";
  name += fileName;
  name += "/" + std::to_string(size) + "/" + isoDate(dosDate);
  return nameBasedUuid(board, name);
}

}  // namespace heraldo
