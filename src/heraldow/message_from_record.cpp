/*
 * Builds a message header from one announcement record by copying its fields and packing its date
 * and time.
 */
#include "heraldow/message_from_record.h"

namespace heraldo {

MessageHeader headerRecordOf(const HandoffRecord& r) {
  MessageHeader h;
  h.attributes = kAttrLocal;
  h.from = r.sender;
  h.to = r.addressee;
  h.subject = r.subject;
  h.origin = NetAddress{r.zone, r.net, r.node, 0};
  h.destination = h.origin;
  h.written = packStamp(r.day, r.month, r.year, r.hour, r.minute, r.second);
  // Reuses the packed value, so both stamps are always equal.
  h.arrived = h.written;
  h.dateText = r.dateText;
  return h;
}

}  // namespace heraldo
