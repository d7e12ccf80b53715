#include "msgbase/pending_message.h"

namespace heraldo {

bool PendingMessage::apply(const WriteCall& call, std::string* why) {
  if (call.header) {
    header_ = *call.header;
    control_.assign(call.control);
    totalLength_ = call.totalLength;
  } else if (!header_) {
    if (why) *why = "the first write of a message carried no header";
    return false;
  }
  if (!call.append) text_.clear();
  text_.append(call.text);
  return true;
}

}  // namespace heraldo
