/*
 * Maps the message header to its fixed byte record and back through one list of offsets,
 * messageHeaderFields, run with a FieldWriter or a FieldReader. The templates deduce a const
 * header when writing and a mutable one when reading, so a changed offset applies to both
 * directions.
 */
#include "msgbase/message_header.h"

#include "platform/record_fields.h"

namespace heraldo {
namespace {

template <class Io, class A>
void addressFields(Io& io, std::size_t at, A& a) {
  io.u16(at, a.zone);
  io.u16(at + 2, a.net);
  io.u16(at + 4, a.node);
  io.u16(at + 6, a.point);
}

template <class Io, class S>
void stampFields(Io& io, std::size_t at, S& s) {
  io.u16(at, s.date);
  io.u16(at + 2, s.time);
}

// The layout of the header comment, once for both directions.
template <class Io, class H>
void messageHeaderFields(Io& io, H& h) {
  io.u32(0, h.attributes);
  io.text(4, 36, h.from);
  io.text(40, 36, h.to);
  io.text(76, 72, h.subject);
  addressFields(io, 148, h.origin);
  addressFields(io, 156, h.destination);
  stampFields(io, 164, h.written);
  stampFields(io, 168, h.arrived);
  io.s16(172, h.utcOffset);
  io.u32(174, h.replyTo);
  // With nine replies the last dword starts at 178 + 32 = 210 and ends at 214, where the UMSGID
  // begins.
  for (std::size_t i = 0; i < h.replies.size(); ++i) io.u32(178 + 4 * i, h.replies[i]);
  io.u32(214, h.umsgid);
  io.text(218, 20, h.dateText);
}

}  // namespace

MessageHeaderBytes encodeMessageHeader(const MessageHeader& header) {
  MessageHeaderBytes bytes{};
  FieldWriter out(bytes.data());
  messageHeaderFields(out, header);
  return bytes;
}

MessageHeader decodeMessageHeader(const std::uint8_t* bytes) {
  MessageHeader header;
  FieldReader in(bytes);
  messageHeaderFields(in, header);
  return header;
}

}  // namespace heraldo
