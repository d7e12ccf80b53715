#pragma once
// Failures that would lose a list silently: reported on standard output, as
// the fixed error messages are, naming the list's file.
#include <string_view>

namespace heraldo {

// "<kind> <name> couldn't be created."
void reportListNotCreated(std::string_view kind, std::string_view name);
// "<kind> <name> couldn't be written completely (disk full?)."
void reportListWriteFailed(std::string_view kind, std::string_view name);

// The kinds, as the configuration keywords name the files.
inline constexpr std::string_view kAllListKind = "AllListFile";
inline constexpr std::string_view kNewListKind = "NewListFile";
inline constexpr std::string_view kGroupListKind = "GroupListFile";

}  // namespace heraldo
