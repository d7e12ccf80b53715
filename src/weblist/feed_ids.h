#pragma once
// The ids of the feed and of its entries: "urn:uuid:" and a name-based
// UUID (version 5: SHA-1 of a namespace and a name), so that the same
// board and the same file give the same id in every run and on every
// machine, and a reader never shows a file twice.
//
// The board's id comes from its FidoNet address alone: a feed's id must
// not change when the feed moves to another address on the web. An entry's
// id comes from the board's, the area's number and the file's name, size
// and date, so that a file replaced by another of the same name is a new
// entry.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/config.h"

namespace heraldo {

using Uuid = std::array<std::uint8_t, 16>;

// Version 5 of `name` in `space`.
Uuid nameBasedUuid(const Uuid& space, std::string_view name);

// "urn:uuid:" and the 36-character form, lower case.
std::string uuidUrn(const Uuid& uuid);

Uuid boardFeedUuid(const FidoAddress& address);
Uuid fileEntryUuid(const Uuid& board, std::int16_t areaNumber, std::string_view fileName, std::uint32_t size,
                   std::uint16_t dosDate);

}  // namespace heraldo
