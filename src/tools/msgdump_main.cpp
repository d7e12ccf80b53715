// msgdump <area>: lists every message of a *.MSG directory, a Squish base
// (path with or without a leading '$', with or without ".sqd") or a JAM base
// (path with or without a leading '!', with or without ".jhr"), so that a
// sysop can check what heraldow and others stored. A missing or damaged base
// is reported on standard error with exit status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "msgbase/area_reader.h"
#include "tools/message_dump.h"
#include "platform/dir_names.h"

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

DumpTarget targetOf(std::string arg) {
  if (!arg.empty() && arg[0] == '!') return {arg.substr(1), AreaType::Jam};
  bool dollar = !arg.empty() && arg[0] == '$';
  if (dollar) arg.erase(0, 1);
  if (!dollar && heraldo::pathKind(arg) == heraldo::PathKind::Directory) return {arg, AreaType::Msg};
  if (!dollar && endsWith(arg, ".jhr")) return {arg.substr(0, arg.size() - 4), AreaType::Jam};
  if (endsWith(arg, ".sqd")) return {arg.substr(0, arg.size() - 4), AreaType::Squish};
  if (!dollar && !exists(arg + ".sqd") && exists(arg + ".jhr")) return {arg, AreaType::Jam};
  return {arg, AreaType::Squish};
}

const char* typeName(AreaType type) {
  switch (type) {
    case AreaType::Msg: return "*.MSG";
    case AreaType::Squish: return "Squish";
    case AreaType::Jam: return "JAM";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: msgdump <*.MSG directory | Squish base | !JAM base>\n");
    return 1;
  }
  DumpTarget target = targetOf(argv[1]);
  if ((target.type == AreaType::Squish && !exists(target.name + ".sqd") &&
       !exists(target.name + ".sqi")) ||
      (target.type == AreaType::Jam && !exists(target.name + ".jhr"))) {
    std::fprintf(stderr, "msgdump: no *.MSG directory, Squish or JAM base at %s\n", argv[1]);
    return 1;
  }
  std::vector<heraldo::StoredMessage> messages;
  std::string why;
  bool ok = target.type == AreaType::Msg      ? heraldo::readMsgArea(target.name, messages, &why)
            : target.type == AreaType::Squish ? heraldo::readSquishBase(target.name, messages, &why)
                                              : heraldo::readJamBase(target.name, messages, &why);
  if (!ok) {
    std::fprintf(stderr, "msgdump: %s\n", why.c_str());
    return 1;
  }
  std::printf("Area %s (%s), %zu message%s\n", target.name.c_str(),
              typeName(target.type), messages.size(),
              messages.size() == 1 ? "" : "s");
  for (const heraldo::StoredMessage& m : messages) {
    std::string text = "\n" + heraldo::dumpMessage(m, target.type);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
