/*
 * Fills the hand-off record of one message from the configuration, the target area and the clock.
 * composeRecord gets the control lines from controlInformation and takes the date text and the
 * date numbers from the stamp's two separate readings, so the two need not agree.
 */
#include "announce/message_record.h"

#include <algorithm>

#include "formats/fido_date.h"
#include "announce/text_blocks.h"
#include "config/version.h"

namespace heraldo {

std::string controlInformation(const FidoAddress& address, std::string_view serial,
                               std::string_view chrs) {
  std::string control = "\x01MSGID: " + addressText(address) + " " + std::string(serial) +
                        "\x01PID: Heraldo/2 v" + kVersion;
  // The literal is split because C is a hexadecimal digit: joined, the escape would run on and
  // take the C in, instead of giving SOH followed by a C.
  if (!chrs.empty()) control += "\x01" "CHRS: " + std::string(chrs);
  return control;
}

HandoffRecord composeRecord(const Config& config, std::string_view subject,
                            const MessageArea& area, const FidoAddress& address,
                            std::string_view serial, const MessageStamp& stamp) {
  HandoffRecord record;
  record.sender = config.sysop;
  record.addressee = config.to;
  record.subject = std::string(subject);
  record.control = controlInformation(address, serial, config.chrs);
  record.dateText = fidoDateText(stamp.dateText);
  record.zone = static_cast<std::uint16_t>(address.zone);
  record.net = static_cast<std::uint16_t>(address.net);
  record.node = static_cast<std::uint16_t>(address.node);
  const LocalDateTime& t = stamp.clock;
  record.day = static_cast<std::uint16_t>(t.day);
  record.month = static_cast<std::uint16_t>(t.month);
  // For example, 2024 is stored as 44, 1975 as 0 and 2110 as 127.
  record.year = static_cast<std::uint16_t>(std::clamp(t.year - 1980, 0, 127));
  record.second = static_cast<std::uint16_t>(t.second);
  record.minute = static_cast<std::uint16_t>(t.minute);
  record.hour = static_cast<std::uint16_t>(t.hour);
  record.areaPath = area.path;
  return record;
}

}  // namespace heraldo
