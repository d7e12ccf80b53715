/*
 * Merges successive write calls into one message held in memory.
 */
#include "msgbase/pending_message.h"

#include "msgbase/failure.h"

namespace heraldo {

Status PendingMessage::apply(const WriteCall& call) {
  if (call.header) {
    header_ = *call.header;
    control_.assign(call.control);
    totalLength_ = call.totalLength;
  } else if (!header_) {
    return baseFailure("the first write of a message carried no header");
  }
  // A non-append call discards the text so far but keeps the header unless it brings a new one.
  if (!call.append) text_.clear();
  text_.append(call.text);
  return Status::ok();
}

}  // namespace heraldo
