#pragma once
// A system call that a signal interrupted (EINTR) did nothing and is simply
// made again: the calls of platform/ that wait or move data go through here,
// so that an interruption is never reported as a failure.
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
