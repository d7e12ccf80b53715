#pragma once
// The JAM CRC: CRC-32 with polynomial 0xEDB88320 (reflected), seed
// 0xFFFFFFFF and no final inversion, over the text with A-Z lowered first
// (no other byte is changed). It keys the .jdx index (receiver name) and the
// MSGIDcrc / REPLYcrc header fields. The empty text gives 0xFFFFFFFF.
#include <cstdint>
#include <string_view>

namespace heraldo {

std::uint32_t jamCrc(std::string_view text);

}  // namespace heraldo
