#pragma once
// How platform/ reports a failure: a call returns false (or a result of its
// own kind) and leaves the system's error number (errno) with the caller,
// through an `int& error` or the object's error accessor. The layers above
// turn the number into their own failure and, for a message, into its text.
#include <string_view>

namespace heraldo {

// A system error number as a short text ("No such file or directory").
std::string_view errorText(int error);

}  // namespace heraldo
