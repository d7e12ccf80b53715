#pragma once
// The console line of each area worked on: 0xFE, a space, the tag in 12
// columns (a longer one whole), " ... ", then the counts.
#include <cstdint>
#include <string>
#include <string_view>

namespace heraldo {

std::string progressStart(std::string_view tag);
// "<n> File(s).\n"
std::string initProgressEnd(std::uint32_t files);
// "<n> File[s] announced (total <m> File[s] in this area).\n"
std::string announceProgressEnd(std::uint32_t announced, std::uint32_t examined);
// "<n> File[s] written to filelist.\n"
std::string filelistProgressEnd(std::uint32_t written);

// Writes to standard output and flushes, so the sysop sees each area as it
// is worked on.
void printProgress(std::string_view text);

}  // namespace heraldo
