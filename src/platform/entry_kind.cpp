#include "platform/entry_kind.h"

#include <sys/stat.h>

#include "platform/host_path.h"

namespace heraldo {

EntryKind entryKind(std::string_view boardPath) {
  struct stat st;
  if (::stat(hostPath(boardPath).c_str(), &st) != 0) return EntryKind::Missing;
  if (S_ISREG(st.st_mode)) return EntryKind::Regular;
  if (S_ISDIR(st.st_mode)) return EntryKind::Directory;
  if (S_ISFIFO(st.st_mode)) return EntryKind::Fifo;
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return EntryKind::Device;
  if (S_ISSOCK(st.st_mode)) return EntryKind::Socket;
  return EntryKind::Other;
}

std::string_view entryKindText(EntryKind kind) {
  switch (kind) {
    case EntryKind::Missing: return "gone, or a link to nothing";
    case EntryKind::Regular: return "a regular file";
    case EntryKind::Directory: return "a directory";
    case EntryKind::Fifo: return "a FIFO";
    case EntryKind::Device: return "a device";
    case EntryKind::Socket: return "a socket";
    case EntryKind::Other: break;
  }
  return "not a regular file";
}

}  // namespace heraldo
