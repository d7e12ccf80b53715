#pragma once
// The one way platform/ opens a file by its name: without ever waiting, and
// only when the path is the kind of file wanted. A FIFO would make open()
// wait for a writer or reader that never comes, a device or socket gives
// bytes that are no file: both are refused with an error number that says
// what the path is (system_error.h), never waited on, read or written.
#include <string>

namespace heraldo {

enum class WantedKind {
  RegularFile,
  // An output the program only writes to: a regular file, or a character
  // device that takes bytes without waiting (/dev/null), written through.
  RegularFileOrDevice,
};

// Opens host path `path` with open(2) `flags` (O_CLOEXEC is the caller's
// choice; O_NONBLOCK and O_NOCTTY are added for the open itself and
// O_NONBLOCK dropped again once the kind is known, so reads and writes wait
// as usual). Returns the descriptor, or -1 with `error` set: the system's
// error number, EISDIR for a directory, or one of platform/'s own for any
// other kind (also when open(2) itself refused a FIFO or device).
int openChecked(const std::string& path, int flags, unsigned mode, WantedKind wanted, int& error);

// What a file of this st_mode is, as openChecked reports it when a regular
// file is wanted: 0 for a regular file, EISDIR, or platform/'s own number.
int fileKindError(unsigned stMode);

}  // namespace heraldo
