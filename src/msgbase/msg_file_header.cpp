/*
 * Converts the fixed message header to and from its bytes. One template lists the fields, and a
 * writer or a reader passed to it sets the direction, so the two cannot disagree on an offset.
 */
#include "msgbase/msg_file_header.h"

#include "platform/record_fields.h"

namespace heraldo {
namespace {

// The layout of the header comment, once for both directions.
template <class Io, class H>
void msgFileHeaderFields(Io& io, H& h) {
  // Each offset is the previous one plus its width, as in 144 + 20 = 164, and the last field ends
  // at 190.
  io.text(0, 36, h.from);
  io.text(36, 36, h.to);
  io.text(72, 72, h.subject);
  io.text(144, 20, h.dateText);
  io.u16(164, h.timesRead);
  io.u16(166, h.destNode);
  io.u16(168, h.origNode);
  io.u16(170, h.cost);
  io.u16(172, h.origNet);
  io.u16(174, h.destNet);
  io.u16(176, h.written.date);
  io.u16(178, h.written.time);
  io.u16(180, h.arrived.date);
  io.u16(182, h.arrived.time);
  io.u16(184, h.replyTo);
  io.u16(186, h.attributes);
  io.u16(188, h.nextReply);
}

}  // namespace

MsgFileHeaderBytes encodeMsgFileHeader(const MsgFileHeader& header) {
  MsgFileHeaderBytes bytes{};
  FieldWriter out(bytes.data());
  msgFileHeaderFields(out, header);
  return bytes;
}

// The caller must supply at least 190 bytes; no length is checked.
MsgFileHeader decodeMsgFileHeader(const std::uint8_t* bytes) {
  MsgFileHeader header;
  FieldReader in(bytes);
  msgFileHeaderFields(in, header);
  return header;
}

}  // namespace heraldo
