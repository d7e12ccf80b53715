#pragma once
// What kind of directory entry a name is, for a caller that takes only
// regular files and must say what else it met.
#include <string_view>

namespace heraldo {

enum class EntryKind { Missing, Regular, Directory, Fifo, Device, Socket, Other };

// Follows a symbolic link: a link to a regular file counts as one.
EntryKind entryKind(std::string_view boardPath);

// "a regular file", "a directory", "a FIFO", "a device", ...
std::string_view entryKindText(EntryKind kind);

}  // namespace heraldo
