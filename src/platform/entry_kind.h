#pragma once
// What kind of directory entry a name is, for a caller that takes only
// regular files and must say what else it met. The one reading of st_mode:
// openChecked's refusals (checked_open.h) are made from it too.
#include <string_view>

namespace heraldo {

enum class EntryKind { Missing, Regular, Directory, Fifo, CharacterDevice, BlockDevice, Socket, Other };

// Follows a symbolic link: a link to a regular file counts as one.
EntryKind entryKind(std::string_view boardPath);

// The kind of an entry of this st_mode (never Missing).
EntryKind entryKindOfMode(unsigned stMode);

// "a regular file", "a directory", "a FIFO", "a device", ...
std::string_view entryKindText(EntryKind kind);

}  // namespace heraldo
