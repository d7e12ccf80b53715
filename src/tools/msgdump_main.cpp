// msgdump <area>: lists every message of a *.MSG directory, a Squish base
// (path with or without a leading '$', with or without ".sqd") or a JAM base
// (path with or without a leading '!', with or without ".jhr"), so that a
// sysop can check what heraldow and others stored. A missing or damaged base
// is reported on standard error with exit status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "msgbase/base_kind.h"
#include "platform/dir_names.h"
#include "tools/message_dump.h"

namespace {

using heraldo::AreaType;

struct DumpTarget {
  std::string name;
  AreaType type;
};

bool endsWith(const std::string& s, const char* lowerExtension) {
  std::string ext(lowerExtension);
  if (s.size() < ext.size()) return false;
  std::string tail = s.substr(s.size() - ext.size());
  for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return tail == ext;
}

bool exists(const std::string& path) {
  return heraldo::pathKind(path) != heraldo::PathKind::Missing;
}

// A '$' or '!' names the kind as in HERALDO.CFG (a '$' path may end in
// ".sqd"); without one the kind is told by the path itself.
DumpTarget targetOf(const std::string& argument) {
  heraldo::AreaPath path = heraldo::areaPathOf(argument);
  if (path.type == AreaType::Jam) return {path.name, AreaType::Jam};
  const bool dollar = path.prefixed;
  const std::string& arg = path.name;
  if (!dollar && heraldo::pathKind(arg) == heraldo::PathKind::Directory) return {arg, AreaType::Msg};
  if (!dollar && endsWith(arg, ".jhr")) return {arg.substr(0, arg.size() - 4), AreaType::Jam};
  if (endsWith(arg, ".sqd")) return {arg.substr(0, arg.size() - 4), AreaType::Squish};
  if (!dollar && !exists(arg + ".sqd") && exists(arg + ".jhr")) return {arg, AreaType::Jam};
  return {arg, AreaType::Squish};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: msgdump <*.MSG directory | Squish base | !JAM base>\n");
    return 1;
  }
  DumpTarget target = targetOf(argv[1]);
  const heraldo::BaseKind& kind = heraldo::baseKindOf(target.type);
  if (kind.presence(target.name) == heraldo::Presence::Absent) {
    std::fprintf(stderr, "msgdump: no *.MSG directory, Squish or JAM base at %s\n", argv[1]);
    return 1;
  }
  heraldo::Result<std::vector<heraldo::StoredMessage>> read = kind.read(target.name);
  if (!read) {
    std::fprintf(stderr, "msgdump: %s\n", read.status().message().c_str());
    return 1;
  }
  const std::vector<heraldo::StoredMessage>& messages = *read;
  const std::string label(kind.label());
  std::printf("Area %s (%s), %zu message%s\n", target.name.c_str(), label.c_str(),
              messages.size(), messages.size() == 1 ? "" : "s");
  for (const heraldo::StoredMessage& m : messages) {
    std::string text = "\n" + heraldo::dumpMessage(m, target.type);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
