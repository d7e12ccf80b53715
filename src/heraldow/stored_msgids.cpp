#include "heraldow/stored_msgids.h"

#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/jam_names.h"
#include "msgbase/squish_names.h"
#include "platform/binary_file.h"
#include "platform/dir_names.h"

namespace heraldo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Every message of the area, or none when the area does not exist yet.
bool readArea(const std::string& area, AreaType type, std::vector<StoredMessage>& messages, std::string& why) {
  switch (type) {
    case AreaType::Msg:
      if (pathKind(area) != PathKind::Directory) return true;
      return readMsgArea(area, messages, &why);
    case AreaType::Squish:
      if (!fileExists(squishFileNames(area).data)) return true;
      return readSquishBase(area, messages, &why);
    case AreaType::Jam:
      if (!fileExists(jamFileNames(area).header)) return true;
      return readJamBase(area, messages, &why);
  }
  return true;
}

}  // namespace

std::string msgidOf(std::string_view control) {
  constexpr std::string_view kKeyword = "\x01MSGID:";
  std::size_t at = control.find(kKeyword);
  if (at == std::string_view::npos) return {};
  std::string_view value = control.substr(at + kKeyword.size());
  value = value.substr(0, value.find('\x01'));
  while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
  return std::string(value);
}

bool StoredMsgids::holds(const std::string& area, AreaType type, const std::string& msgid, bool& held,
                         std::string& why) {
  auto found = areas_.find(Key{area, type});
  if (found == areas_.end()) {
    std::vector<StoredMessage> messages;
    if (!readArea(area, type, messages, why)) return false;
    std::set<std::string> ids;
    for (const StoredMessage& m : messages) {
      std::string id = msgidOf(m.control);
      if (!id.empty()) ids.insert(std::move(id));
    }
    found = areas_.emplace(Key{area, type}, std::move(ids)).first;
  }
  held = !msgid.empty() && found->second.count(msgid) != 0;
  return true;
}

void StoredMsgids::add(const std::string& area, AreaType type, const std::string& msgid) {
  auto found = areas_.find(Key{area, type});
  if (found != areas_.end() && !msgid.empty()) found->second.insert(msgid);
}

}  // namespace heraldo
