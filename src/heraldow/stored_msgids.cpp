/*
 * Keeps two sets for each pair of area and type: the MSGIDs wanted and those of them found. The
 * expect() calls for an area must come before its first holds(), because that question reads the
 * area once and drops ids not expected by then. After that, only add() extends what was found.
 */
#include "heraldow/stored_msgids.h"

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
  // Without a further \x01, find() gives npos and the value runs to the end.
  value = value.substr(0, value.find('\x01'));
  while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && isBlank(value.back())) value.remove_suffix(1);
  return std::string(value);
}

void StoredMsgids::expect(const std::string& area, AreaType type, const std::string& msgid) {
  if (!msgid.empty()) areas_[Key{area, type}].expected.insert(msgid);
}

Result<bool> StoredMsgids::holds(const std::string& area, AreaType type, const std::string& msgid) {
  if (msgid.empty()) return false;
  AreaMsgids& ids = areas_[Key{area, type}];
  if (!ids.read) {
    const BaseKind& kind = baseKindOf(type);
    if (kind.presence(area) == Presence::Readable) {
      Status read = kind.visit(area, [&ids](StoredMessage& m) {
        std::string id = msgidOf(m.control);
        if (ids.expected.count(id) != 0) ids.found.insert(std::move(id));
      });
      // Leaves ids.read false, so the next question reads the area again.
      if (!read) return read;
    }
    // Set even when nothing was visited, so an absent area is not probed again.
    ids.read = true;
  }
  return ids.found.count(msgid) != 0;
}

void StoredMsgids::add(const std::string& area, AreaType type, const std::string& msgid) {
  if (!msgid.empty()) areas_[Key{area, type}].found.insert(msgid);
}

}  // namespace heraldo
