#pragma once
// Between the layer's form of a message (the 238-byte header record and the
// SOH-separated control information) and a JAM message header with its
// subfields.
//
// Stored subfields, in this order: OADDRESS (the origin "zone:net/node",
// ".point" only when not 0), SENDERNAME, RECEIVERNAME, SUBJECT, then one per
// control line in the order given: MSGID, REPLYID and PID take the value
// after their keyword; INTL, FMPT and TOPT are never stored (they route
// netmail and a tosser would pass them on); every other line becomes an
// FTSKLUDGE, "^A" and surrounding white space removed ("CHRS: CP437 2").
// Data is cut to the subfield's limit.
//
// Header: MSGIDcrc / REPLYcrc the JAM CRC of those values (0xFFFFFFFF when
// absent), DateWritten the record's stamp (seconds from the date text when
// it agrees with the stamp, which loses odd seconds), attributes mapped bit
// by bit plus TypeEcho, never Sent (a tosser exports only what is not Sent).
// MessageNumber, Offset and TxtLen are the append's to fill in.
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/jam_message_header.h"
#include "msgbase/jam_subfield.h"
#include "msgbase/message_header.h"

namespace heraldo {

struct JamMessage {
  JamMessageHeader header;
  std::vector<JamSubfield> subfields;
};

JamMessage jamMessageOf(const MessageHeader& header, std::string_view control);

// The JAM attribute word for a *.MSG / Squish attribute word.
std::uint32_t jamAttributesOf(std::uint32_t attributes);

// A stored JAM message read back: names, subject and addresses from the
// subfields, the date text and stamps from the JAM dates, the control
// information rebuilt in the library form (SOH "MSGID: ..." SOH "PID: ..."
// SOH "CHRS: ..."), the JAM attribute word as it is. `number` is the
// message's number by its index position.
StoredMessage storedMessageOf(std::uint32_t number, const JamMessageHeader& header,
                              const std::vector<JamSubfield>& subfields, std::string text);

}  // namespace heraldo
