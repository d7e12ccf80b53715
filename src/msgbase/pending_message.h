#pragma once
// What the write calls of one new message have delivered so far. Both area
// types gather the whole message here and store it only at "close message",
// so a writer stopped half-way leaves nothing behind.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/errors.h"
#include "msgbase/message_header.h"

namespace heraldo {

// One "write message" call, as the library understands it.
struct WriteCall {
  bool append = false;                   // false: the text starts again from its beginning
  const MessageHeader* header = nullptr; // the first write of a message must carry it
  std::string_view text;                 // bytes to add now
  std::uint32_t totalLength = 0;         // the whole text's length; taken with the header
  std::string_view control;              // control information with the length passed
                                         // (heraldow's includes the closing NUL)
};

class PendingMessage {
 public:
  // Fails when the message has no header yet and the call brings none.
  Status apply(const WriteCall& call);

  bool hasHeader() const { return header_.has_value(); }
  // REQUIRES: hasHeader().
  const MessageHeader& header() const { return *header_; }
  const std::string& control() const { return control_; }
  const std::string& text() const { return text_; }
  std::uint32_t totalLength() const { return totalLength_; }

 private:
  std::optional<MessageHeader> header_;
  std::string control_;
  std::string text_;
  std::uint32_t totalLength_ = 0;
};

}  // namespace heraldo
