#pragma once
// How the message-base layer fails: one Status whose text is the reason,
// for the program that reports it to frame.
#include <string>

#include "config/errors.h"

namespace heraldo {

inline Status baseFailure(std::string why) { return Status(kErrMessageBase, std::move(why)); }

// "<what>: <the system's text for error>".
std::string failureText(const std::string& what, int error);

}  // namespace heraldo
