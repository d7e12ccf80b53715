#include "msgbase/msg_file_header.h"

#include "platform/byte_order.h"

namespace heraldo {

MsgFileHeaderBytes encodeMsgFileHeader(const MsgFileHeader& h) {
  MsgFileHeaderBytes b{};
  putText(b.data() + 0, 36, h.from);
  putText(b.data() + 36, 36, h.to);
  putText(b.data() + 72, 72, h.subject);
  putText(b.data() + 144, 20, h.dateText);
  putU16(b.data() + 164, h.timesRead);
  putU16(b.data() + 166, h.destNode);
  putU16(b.data() + 168, h.origNode);
  putU16(b.data() + 170, h.cost);
  putU16(b.data() + 172, h.origNet);
  putU16(b.data() + 174, h.destNet);
  putStamp(b.data() + 176, h.written);
  putStamp(b.data() + 180, h.arrived);
  putU16(b.data() + 184, h.replyTo);
  putU16(b.data() + 186, h.attributes);
  putU16(b.data() + 188, h.nextReply);
  return b;
}

MsgFileHeader decodeMsgFileHeader(const std::uint8_t* b) {
  MsgFileHeader h;
  h.from = getText(b + 0, 36);
  h.to = getText(b + 36, 36);
  h.subject = getText(b + 72, 72);
  h.dateText = getText(b + 144, 20);
  h.timesRead = getU16(b + 164);
  h.destNode = getU16(b + 166);
  h.origNode = getU16(b + 168);
  h.cost = getU16(b + 170);
  h.origNet = getU16(b + 172);
  h.destNet = getU16(b + 174);
  h.written = getStamp(b + 176);
  h.arrived = getStamp(b + 180);
  h.replyTo = getU16(b + 184);
  h.attributes = getU16(b + 186);
  h.nextReply = getU16(b + 188);
  return h;
}

}  // namespace heraldo
