/*
 * Sorts a path or an st_mode into a kind and puts that kind into words. entryKind stats the
 * resolved path and leaves the decision to entryKindOfMode, so both routes agree on the same mode.
 */
#include "platform/entry_kind.h"

#include <sys/stat.h>

#include "platform/host_path.h"

namespace heraldo {

EntryKind entryKind(std::string_view boardPath) {
  struct stat st;
  // Other stat failures, such as a parent directory that may not be searched, also read as
  // Missing.
  if (::stat(hostPath(boardPath).c_str(), &st) != 0) return EntryKind::Missing;
  return entryKindOfMode(st.st_mode);
}

EntryKind entryKindOfMode(unsigned stMode) {
  const auto mode = static_cast<mode_t>(stMode);
  if (S_ISREG(mode)) return EntryKind::Regular;
  if (S_ISDIR(mode)) return EntryKind::Directory;
  if (S_ISFIFO(mode)) return EntryKind::Fifo;
  if (S_ISCHR(mode)) return EntryKind::CharacterDevice;
  if (S_ISBLK(mode)) return EntryKind::BlockDevice;
  if (S_ISSOCK(mode)) return EntryKind::Socket;
  return EntryKind::Other;
}

std::string_view entryKindText(EntryKind kind) {
  // Without a default label, a compiler that warns about unhandled enumerators can point here when
  // a kind is added.
  switch (kind) {
    case EntryKind::Missing: return "gone, or a link to nothing";
    case EntryKind::Regular: return "a regular file";
    case EntryKind::Directory: return "a directory";
    case EntryKind::Fifo: return "a FIFO";
    case EntryKind::CharacterDevice:
    case EntryKind::BlockDevice: return "a device";
    case EntryKind::Socket: return "a socket";
    case EntryKind::Other: break;
  }
  return "not a regular file";
}

}  // namespace heraldo
