#pragma once
// Reading an area back: every message with its header fields, control
// information and text. Used by msgdump (which sysops run to check their
// bases), by heraldow's repeated deliveries and by the tests (mostly through
// BaseKind::read). Reading changes nothing and takes no lock.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/errors.h"
#include "msgbase/message_base.h"
#include "msgbase/message_header.h"

namespace heraldo {

struct StoredMessage {
  std::uint32_t number = 0;
  // A *.MSG header has no zones, points or UMSGID: those stay 0. A JAM
  // header's attributes are the JAM attribute word.
  MessageHeader header;
  std::string control;  // library form: SOH-introduced lines, no CR, no NUL
  std::string text;     // the body, CR line ends, without a closing NUL
};

// Called with each message of an area in turn, which it may move from: what
// a reader that keeps only what it looks for (heraldow's MSGID lookup) needs,
// so that memory stays that of one message. A failure can come after some
// messages were visited; the area is then refused all the same.
using MessageVisitor = std::function<void(StoredMessage&)>;

// The message files of a *.MSG directory in number order. Files shorter than
// the 190-byte header are not messages yet and are left out. The text ends
// at its NUL or at the end of the file.
Result<std::vector<StoredMessage>> readMsgArea(std::string_view dir);
// The same messages in the directory's order.
Status visitMsgArea(std::string_view dir, const MessageVisitor& visitor);

// The messages of a Squish base in number order. The base is checked as a
// whole first: header, the frame chain from begin_frame (links both ways,
// num_msg frames ending at last_frame) and the index records pointing at the
// chain's frames. Any fault refuses the base. A message another program has
// counted but not yet written (squish_tail.h) is not read: the base is read
// as it was before it.
Result<std::vector<StoredMessage>> readSquishBase(std::string_view name);
Status visitSquishBase(std::string_view name, const MessageVisitor& visitor);

// The messages of a JAM base (stem.jhr, .jdt, .jdx) in index order, numbered
// BaseMsgNum + index position; deleted ones (an empty index record, or the
// Deleted attribute) are left out. The whole base is checked: base header,
// and every index record pointing at a sound message header whose subfields
// and text lie inside their files. A record cut short at the end of the
// index is not a message, unless the base header counts it. Any fault
// refuses the base.
Result<std::vector<StoredMessage>> readJamBase(std::string_view name);
Status visitJamBase(std::string_view name, const MessageVisitor& visitor);

}  // namespace heraldo
