#pragma once
// The worked example message of the tests (area 2:244/1234, "Joe Sysop" to
// "All", 7 March 1995 14:05:09, MSGID and PID control lines, two text lines)
// and a helper that stores a message through the layer the way heraldow does.
#include <string>

#include "msgbase/message_base.h"

namespace heraldo::test {

inline MessageHeader exampleHeader(const std::string& to = "All") {
  MessageHeader h;
  h.attributes = kAttrLocal;
  h.from = "Joe Sysop";
  h.to = to;
  h.subject = "New files";
  h.origin = NetAddress{2, 244, 1234, 0};
  h.destination = h.origin;
  h.written = packStamp(7, 3, 15, 14, 5, 9);
  h.arrived = h.written;
  h.dateText = "07 Mar 95  14:05:09";
  return h;
}

// 49 characters and the closing NUL: 50 bytes, as heraldow passes it.
inline const std::string kExampleControl =
    std::string("\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2 v0.28b") + '\0';
inline const std::string kExampleText = "Line one\rLine two\r";

// Open area (create if needed), open message, header write, text write,
// close message, close area. False with the reason at the first failure.
inline bool storeMessage(MessageBase& base, const std::string& area, AreaType type,
                         const MessageHeader& header, const std::string& control,
                         const std::string& text, std::string* why,
                         const AreaOptions& options = {}) {
  auto a = base.openArea(area, OpenMode::CreateIfNeeded, type, why, options);
  if (!a) return false;
  auto m = a->openNewMessage(why);
  if (!m) return false;
  auto total = static_cast<std::uint32_t>(text.size());
  if (!m->write({false, &header, {}, total, control}, why)) return false;
  if (!m->write({true, nullptr, text, total, {}}, why)) return false;
  if (!m->close(why)) return false;
  a->close();
  return true;
}

}  // namespace heraldo::test
