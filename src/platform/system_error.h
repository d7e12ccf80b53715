#pragma once
// How platform/ reports a failure: a call returns false (or a result of its
// own kind) and leaves the system's error number (errno) with the caller,
// through an `int& error` or the object's error accessor. The layers above
// turn the number into their own failure and, for a message, into its text.
//
// A path that is there but is not the kind of file the program wants (a FIFO
// where a regular file belongs, say) gets a number of platform/'s own, above
// every system error number, that tells what the path is; a directory where
// a file belongs is the system's EISDIR (and a file where a directory belongs
// its ENOTDIR, which also means a missing directory on the way).
#include <string_view>

namespace heraldo {

inline constexpr int kErrorIsFifo = 0x10001;
inline constexpr int kErrorIsCharacterDevice = 0x10002;
inline constexpr int kErrorIsBlockDevice = 0x10003;
inline constexpr int kErrorIsSocket = 0x10004;
inline constexpr int kErrorIsOtherKind = 0x10005;

// An error number (the system's or one of the above) as a short text ("No
// such file or directory", "Is a FIFO").
std::string_view errorText(int error);

// True when the error says a file is of the wrong kind: one of the numbers
// above, or EISDIR.
bool isWrongKindError(int error);

// What the path is, for a sentence ("a FIFO", "a directory"); "a special
// file" for any other error.
std::string_view wrongKindText(int error);

}  // namespace heraldo
