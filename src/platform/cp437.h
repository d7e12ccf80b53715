#pragma once
// Code page 437, the board's character set, for a console that wants UTF-8.
#include <string>
#include <string_view>

namespace heraldo {

// The text with every byte above 127 replaced by the UTF-8 form of its code
// page 437 character; bytes below 128 stay as they are.
std::string cp437ToUtf8(std::string_view text);

}  // namespace heraldo
