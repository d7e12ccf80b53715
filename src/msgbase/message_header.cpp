#include "msgbase/message_header.h"

#include "platform/byte_order.h"

namespace heraldo {
namespace {

void putAddress(std::uint8_t* p, const NetAddress& a) {
  putU16(p, a.zone);
  putU16(p + 2, a.net);
  putU16(p + 4, a.node);
  putU16(p + 6, a.point);
}

NetAddress getAddress(const std::uint8_t* p) {
  return NetAddress{getU16(p), getU16(p + 2), getU16(p + 4), getU16(p + 6)};
}

}  // namespace

MessageHeaderBytes encodeMessageHeader(const MessageHeader& h) {
  MessageHeaderBytes b{};
  putU32(b.data() + 0, h.attributes);
  putText(b.data() + 4, 36, h.from);
  putText(b.data() + 40, 36, h.to);
  putText(b.data() + 76, 72, h.subject);
  putAddress(b.data() + 148, h.origin);
  putAddress(b.data() + 156, h.destination);
  putStamp(b.data() + 164, h.written);
  putStamp(b.data() + 168, h.arrived);
  putU16(b.data() + 172, static_cast<std::uint16_t>(h.utcOffset));
  putU32(b.data() + 174, h.replyTo);
  for (std::size_t i = 0; i < h.replies.size(); ++i) putU32(b.data() + 178 + 4 * i, h.replies[i]);
  putU32(b.data() + 214, h.umsgid);
  putText(b.data() + 218, 20, h.dateText);
  return b;
}

MessageHeader decodeMessageHeader(const std::uint8_t* b) {
  MessageHeader h;
  h.attributes = getU32(b + 0);
  h.from = getText(b + 4, 36);
  h.to = getText(b + 40, 36);
  h.subject = getText(b + 76, 72);
  h.origin = getAddress(b + 148);
  h.destination = getAddress(b + 156);
  h.written = getStamp(b + 164);
  h.arrived = getStamp(b + 168);
  h.utcOffset = getS16(b + 172);
  h.replyTo = getU32(b + 174);
  for (std::size_t i = 0; i < h.replies.size(); ++i) h.replies[i] = getU32(b + 178 + 4 * i);
  h.umsgid = getU32(b + 214);
  h.dateText = getText(b + 218, 20);
  return h;
}

}  // namespace heraldo
