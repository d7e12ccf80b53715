#include "heraldow/stored_msgids.h"

#include <vector>

#include "msgbase/base_kind.h"

namespace heraldo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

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

Result<bool> StoredMsgids::holds(const std::string& area, AreaType type, const std::string& msgid) {
  auto found = areas_.find(Key{area, type});
  if (found == areas_.end()) {
    const BaseKind& kind = baseKindOf(type);
    std::vector<StoredMessage> messages;
    if (kind.presence(area) == Presence::Readable) {
      Result<std::vector<StoredMessage>> read = kind.read(area);
      if (!read) return read.status();
      messages = std::move(*read);
    }
    std::set<std::string> ids;
    for (const StoredMessage& m : messages) {
      std::string id = msgidOf(m.control);
      if (!id.empty()) ids.insert(std::move(id));
    }
    found = areas_.emplace(Key{area, type}, std::move(ids)).first;
  }
  return !msgid.empty() && found->second.count(msgid) != 0;
}

void StoredMsgids::add(const std::string& area, AreaType type, const std::string& msgid) {
  auto found = areas_.find(Key{area, type});
  if (found != areas_.end() && !msgid.empty()) found->second.insert(msgid);
}

}  // namespace heraldo
