/*
 * Converts the fixed part of a message header between its struct and its 76 stored bytes. Writer
 * and reader share one field list, so a changed offset takes effect in both directions. Decoding
 * takes the signature as it finds it and leaves the check to the caller, who must also supply all
 * 76 bytes, since only a pointer is passed.
 */
#include "msgbase/jam_message_header.h"

#include "platform/record_fields.h"

namespace heraldo {
namespace {

// The layout of the header comment, once for both directions.
template <class Io, class H>
void jamMessageHeaderFields(Io& io, H& h) {
  io.u32(0, h.signature);
  io.u16(4, h.revision);
  io.u16(6, h.reservedWord);
  io.u32(8, h.subfieldLen);
  io.u32(12, h.timesRead);
  io.u32(16, h.msgIdCrc);
  io.u32(20, h.replyCrc);
  io.u32(24, h.replyTo);
  io.u32(28, h.reply1st);
  io.u32(32, h.replyNext);
  io.u32(36, h.dateWritten);
  io.u32(40, h.dateReceived);
  io.u32(44, h.dateProcessed);
  io.u32(48, h.messageNumber);
  io.u32(52, h.attribute);
  io.u32(56, h.attribute2);
  io.u32(60, h.offset);
  io.u32(64, h.txtLen);
  io.u32(68, h.passwordCrc);
  io.u32(72, h.cost);
}

}  // namespace

JamMessageHeaderBytes encodeJamMessageHeader(const JamMessageHeader& header) {
  JamMessageHeaderBytes bytes{};
  FieldWriter out(bytes.data());
  jamMessageHeaderFields(out, header);
  return bytes;
}

JamMessageHeader decodeJamMessageHeader(const std::uint8_t* bytes) {
  JamMessageHeader header;
  FieldReader in(bytes);
  jamMessageHeaderFields(in, header);
  return header;
}

}  // namespace heraldo
