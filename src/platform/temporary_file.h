#pragma once
// Files of the program's own that have no final name yet, in a directory
// others may write to: an unnamed file, or one under a temporary name,
// created exclusively and never through a link, so nothing planted there is
// ever opened. The caller links or renames it to its final name, or drops
// it.
//
// Every temporary name of both programs has one form:
//
//     .heraldo-<12 characters of 0-9 and a-z>.tmp
//
// a hidden name (no directory search of the board's programs lists it) that
// no DOS or OS/2 file can have. While its maker has it open, the file holds
// a lock of its open file (an fcntl write lock on all of it), which the
// kernel drops however the maker ends. So a file of that form nobody holds
// is debris of a run that was killed, and removeStaleTemporaryFiles takes
// it away; one that is held belongs to a live run and stays.
#include <cstdint>
#include <string>
#include <string_view>

namespace heraldo {

// Creates the file in the host directory `hostDir` with permissions `mode`
// (less the umask), open for reading and writing and held as above. Returns
// the descriptor and sets `path`; -1 with `error` set and `path` empty when
// none could be made.
int createTemporaryFile(const std::string& hostDir, unsigned mode, std::string& path, int& error);

// True for a name of the form above (and for ".heraldow-" in place of
// ".heraldo-", which earlier versions gave their message files).
bool isTemporaryName(std::string_view name);

struct StaleTemporaryFiles {
  std::uint64_t files = 0;
  std::uint64_t bytes = 0;
};

// Removes from the host directory every regular file whose name has the
// form above and that no process holds. Nothing else is touched: not a
// name of another form, not a directory, FIFO or link of that name. A
// directory that cannot be read removes nothing.
StaleTemporaryFiles removeStaleTemporaryFiles(const std::string& hostDir);

// An unnamed file in the host directory, open for reading and writing; -1
// with `error` set where the file system offers none (EOPNOTSUPP, EISDIR or
// EINVAL) or on any other failure.
int openUnnamedFile(const std::string& hostDir, unsigned mode, int& error);

}  // namespace heraldo
