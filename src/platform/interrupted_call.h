#pragma once
// A system call that a signal interrupted (EINTR) did nothing and is simply
// made again; every descriptor call of platform/ goes through here so that
// none of them reports an interruption as a failure.
#include <cerrno>

namespace heraldo {

// Calls `call` until it returns something other than a negative result with
// errno EINTR, and returns that.
template <class Call>
auto retryInterrupted(Call call) {
  for (;;) {
    auto result = call();
    if (!(result < 0 && errno == EINTR)) return result;
  }
}

}  // namespace heraldo
