#pragma once
// SHA-1 (FIPS 180-4), only for the name-based ids of the feed: no secret
// depends on it, so its weakness against collisions made on purpose does
// not matter there.
#include <array>
#include <cstdint>
#include <string_view>

namespace heraldo {

using Sha1Digest = std::array<std::uint8_t, 20>;

Sha1Digest sha1(std::string_view bytes);

}  // namespace heraldo
