#pragma once
// Files of the program's own that have no final name yet, in a directory
// others may write to: an unnamed file, or one under a temporary name
// "<prefix><12 random letters and digits>.tmp", created exclusively and never
// through a link, so nothing planted there is ever opened. The caller links
// or renames it to its final name, or drops it.
#include <string>
#include <string_view>

namespace heraldo {

// Creates the file in the host directory `hostDir` with permissions `mode`
// (less the umask), open for reading and writing. Returns the descriptor and
// sets `path`; -1 with `error` set and `path` empty when none could be made.
int createTemporaryFile(const std::string& hostDir, std::string_view prefix, unsigned mode,
                        std::string& path, int& error);

// An unnamed file in the host directory, open for reading and writing; -1
// with `error` set where the file system offers none (EOPNOTSUPP, EISDIR or
// EINVAL) or on any other failure.
int openUnnamedFile(const std::string& hostDir, unsigned mode, int& error);

}  // namespace heraldo
