#pragma once
// Failures that would lose a list silently, naming the list's file and its
// kind as the configuration keywords name the files.
#include <string>
#include <string_view>

#include "config/errors.h"
#include "config/text_input_errors.h"
#include "platform/system_error.h"

namespace heraldo {

inline constexpr std::string_view kAllListKind = "AllListFile";
inline constexpr std::string_view kNewListKind = "NewListFile";
inline constexpr std::string_view kGroupListKind = "GroupListFile";

// "<kind> <name> couldn't be created (<the system's reason>).", or, when
// `error` (as the list's writer reported it) says the name is no regular
// file, what it is.
inline Status listNotCreated(std::string_view kind, std::string_view name, int error) {
  if (isWrongKindError(error)) return wrongKindStatus(std::string(name), error);
  return Status(kErrListNotCreated, std::string(name), std::string(kind), std::string(errorText(error)));
}
// "<kind> <name> couldn't be written completely (disk full?)."
inline Status listWriteFailed(std::string_view kind, std::string_view name) {
  return Status(kErrListWriteFailed, std::string(name), std::string(kind));
}

}  // namespace heraldo
