// msgdump <area>: lists every message of a *.MSG directory or a Squish base
// (path with or without a leading '$', with or without ".sqd"), so that a
// sysop can check what heraldow and others stored. A missing or damaged base
// is reported on standard error with exit status 1.
#include <cstdio>
#include <string>
#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/message_dump.h"
#include "platform/dir_names.h"

namespace {

using heraldo::AreaType;

struct DumpTarget {
  std::string name;
  AreaType type;
};

bool endsWithSqd(const std::string& s) {
  if (s.size() < 4) return false;
  std::string ext = s.substr(s.size() - 4);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == ".sqd";
}

DumpTarget targetOf(std::string arg) {
  bool dollar = !arg.empty() && arg[0] == '$';
  if (dollar) arg.erase(0, 1);
  if (!dollar && heraldo::pathKind(arg) == heraldo::PathKind::Directory) return {arg, AreaType::Msg};
  if (endsWithSqd(arg)) arg.resize(arg.size() - 4);
  return {arg, AreaType::Squish};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: msgdump <*.MSG directory | Squish base>\n");
    return 1;
  }
  DumpTarget target = targetOf(argv[1]);
  if (target.type == AreaType::Squish &&
      heraldo::pathKind(target.name + ".sqd") == heraldo::PathKind::Missing &&
      heraldo::pathKind(target.name + ".sqi") == heraldo::PathKind::Missing) {
    std::fprintf(stderr, "msgdump: no *.MSG directory or Squish base at %s\n", argv[1]);
    return 1;
  }
  std::vector<heraldo::StoredMessage> messages;
  std::string why;
  bool ok = target.type == AreaType::Msg ? heraldo::readMsgArea(target.name, messages, &why)
                                         : heraldo::readSquishBase(target.name, messages, &why);
  if (!ok) {
    std::fprintf(stderr, "msgdump: %s\n", why.c_str());
    return 1;
  }
  std::printf("Area %s (%s), %zu message%s\n", target.name.c_str(),
              target.type == AreaType::Msg ? "*.MSG" : "Squish", messages.size(),
              messages.size() == 1 ? "" : "s");
  for (const heraldo::StoredMessage& m : messages) {
    std::string text = "\n" + heraldo::dumpMessage(m, target.type);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
