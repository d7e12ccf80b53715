#pragma once
// Failures that would lose a list silently, naming the list's file and its
// kind as the configuration keywords name the files.
#include <string>
#include <string_view>

#include "config/errors.h"

namespace heraldo {

inline constexpr std::string_view kAllListKind = "AllListFile";
inline constexpr std::string_view kNewListKind = "NewListFile";
inline constexpr std::string_view kGroupListKind = "GroupListFile";

// "<kind> <name> couldn't be created."
inline Status listNotCreated(std::string_view kind, std::string_view name) {
  return Status(kErrListNotCreated, std::string(name), std::string(kind));
}
// "<kind> <name> couldn't be written completely (disk full?)."
inline Status listWriteFailed(std::string_view kind, std::string_view name) {
  return Status(kErrListWriteFailed, std::string(name), std::string(kind));
}

}  // namespace heraldo
