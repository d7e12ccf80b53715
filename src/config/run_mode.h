/*
 * Gives each run mode a fixed one-byte number, None being zero.
 */
#pragma once
#include <cstdint>

namespace heraldo {

enum class RunMode : std::uint8_t { None = 0, Init = 1, Announce = 2, Filelist = 3, Search = 4, Check = 5 };

}  // namespace heraldo
