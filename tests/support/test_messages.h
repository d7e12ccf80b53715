#pragma once
// The worked example message of the tests (area 2:244/1234, "Joe Sysop" to
// "All", 7 March 1995 14:05:09, MSGID and PID control lines, two text lines)
// and a helper that stores a message through the layer the way heraldow does.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msgbase/base_kind.h"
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
// close message, close area; the first failure ends it.
inline Status storeMessage(MessageBase& base, const std::string& area, AreaType type,
                           const MessageHeader& header, const std::string& control,
                           const std::string& text, const AreaOptions& options = {}) {
  Result<std::unique_ptr<Area>> a = base.openArea(area, OpenMode::CreateIfNeeded, type, options);
  if (!a) return a.status();
  Result<std::unique_ptr<NewMessage>> m = (*a)->openNewMessage();
  if (!m) return m.status();
  auto total = static_cast<std::uint32_t>(text.size());
  if (Status s = (*m)->write({false, &header, {}, total, control}); !s) return s;
  if (Status s = (*m)->write({true, nullptr, text, total, {}}); !s) return s;
  if (Status s = (*m)->close(); !s) return s;
  (*a)->close();
  return Status::ok();
}

// A step's Status as a test outcome, so that a failed step shows its reason.
inline ::testing::AssertionResult outcome(const Status& status) {
  if (status) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << status.message();
}

// Reads an area back into `messages`; a failure shows the reason.
inline ::testing::AssertionResult readArea(AreaType type, const std::string& area,
                                           std::vector<StoredMessage>& messages) {
  Result<std::vector<StoredMessage>> read = baseKindOf(type).read(area);
  messages = read ? std::move(*read) : std::vector<StoredMessage>{};
  return outcome(read.status());
}

// The messages of an area read back; none, with a test failure, when it
// cannot be read.
inline std::vector<StoredMessage> readBack(AreaType type, const std::string& area) {
  Result<std::vector<StoredMessage>> read = baseKindOf(type).read(area);
  EXPECT_TRUE(read) << read.status().message();
  return read ? *read : std::vector<StoredMessage>{};
}

}  // namespace heraldo::test
