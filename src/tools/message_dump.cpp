/*
 * Turns a stored message into readable text. dumpMessage builds the whole dump in one string, a
 * labelled line per header field, and the area type decides which fields appear and how addresses
 * and attributes are written. The control block is split at its SOH bytes, and both it and the
 * body pass through readable(), which settles the line ends.
 */
#include "tools/message_dump.h"

#include <cstdio>

#include "msgbase/control_info.h"

namespace heraldo {
namespace {

// Indexed by bit number, bit 0 first; the bound of 18 in attributeNames must follow the length of
// this table.
constexpr const char* kAttributeNames[18] = {
    "Private", "Crash",       "Received",   "Sent",          "FileAttached", "InTransit",
    "Orphan",  "KillSent",    "Local",      "Hold",          "Reserved",     "FileRequest",
    "ReturnReceiptRequest",   "IsReturnReceipt",            "AuditRequest", "FileUpdateRequest",
    "Scanned", "UmsgidPresent"};

// JAM attribute bits 0-31; bits 26-28 are not named by the format.
constexpr const char* kJamAttributeNames[32] = {
    "Local",     "InTransit", "Private",  "Read",     "Sent",       "KillSent", "ArchiveSent",
    "Hold",      "Crash",     "Immediate", "Direct",  "Gate",       "FileRequest",
    "FileAttach", "TruncFile", "KillFile", "ReceiptReq", "ConfirmReq", "Orphan", "Encrypt",
    "Compress",  "Escaped",   "FPU",      "TypeLocal", "TypeEcho",  "TypeNet",  nullptr,
    nullptr,     nullptr,     "NoDisp",   "Locked",   "Deleted"};

std::string stampText(PackedStamp stamp) {
  StampParts p = unpackStamp(stamp);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04u-%02u-%02u %02u:%02u:%02u", p.year, p.month, p.day, p.hour,
                p.minute, p.second);
  return buf;
}

// A Msg area shows net and node alone, as in "2/3"; the other types show all four parts, as in
// "1:2/3.4".
std::string addressText(const NetAddress& a, AreaType type) {
  if (type == AreaType::Msg) return std::to_string(a.net) + "/" + std::to_string(a.node);
  return std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) +
         "." + std::to_string(a.point);
}

// SOH as "^A"; CR (or CR LF, or a lone LF) as a line end.
std::string readable(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == kSoh) {
      out += "^A";
    } else if (c == kCr) {
      out += '\n';
      // The LF of a CR LF pair is skipped so that the pair gives one line end: "a", CR, LF, "b"
      // becomes two lines with no empty one between.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

void addLine(std::string& out, const char* label, const std::string& value) {
  out += label;
  out += value;
  out += '\n';
}

}  // namespace

// Walks the bits from lowest to highest, so the names come in table order. A bit whose entry is
// null is shown by number: 0x04000001 gives "Local|Bit26".
std::string jamAttributeNames(std::uint32_t attributes) {
  std::string names;
  for (unsigned bit = 0; bit < 32; ++bit) {
    if (!(attributes & (1u << bit))) continue;
    if (!names.empty()) names += '|';
    names += kJamAttributeNames[bit] ? kJamAttributeNames[bit] : "Bit" + std::to_string(bit);
  }
  return names.empty() ? "none" : names;
}

std::string attributeNames(std::uint32_t attributes) {
  std::string names;
  for (unsigned bit = 0; bit < 32; ++bit) {
    if (!(attributes & (1u << bit))) continue;
    if (!names.empty()) names += '|';
    // Bits past the table are shown by number, so none is dropped: 0x40001 gives "Private|Bit18".
    names += bit < 18 ? kAttributeNames[bit] : "Bit" + std::to_string(bit);
  }
  return names.empty() ? "none" : names;
}

std::string dumpMessage(const StoredMessage& m, AreaType type) {
  const MessageHeader& h = m.header;
  std::string out;
  addLine(out, "Message ", std::to_string(m.number));
  addLine(out, "  From:       ", h.from);
  addLine(out, "  To:         ", h.to);
  addLine(out, "  Subject:    ", h.subject);
  addLine(out, "  Date:       ", h.dateText);
  addLine(out, "  Written:    ", stampText(h.written));
  // A JAM message has a date received and a destination only when set.
  if (type != AreaType::Jam || h.arrived != PackedStamp{})
    addLine(out, "  Arrived:    ", stampText(h.arrived));
  addLine(out, "  Origin:     ", addressText(h.origin, type));
  if (type != AreaType::Jam || h.destination != NetAddress{})
    addLine(out, "  Dest:       ", addressText(h.destination, type));
  char hex[16];
  // The widths are minimums: a Msg value above 0xFFFF would print more digits, not lose any. The
  // longest result, "0x" and eight digits, fits the buffer with its end mark.
  std::snprintf(hex, sizeof hex, type == AreaType::Msg ? "0x%04X" : "0x%08X", h.attributes);
  addLine(out, "  Attributes: ", std::string(hex) + " " +
                                     (type == AreaType::Jam ? jamAttributeNames(h.attributes)
                                                            : attributeNames(h.attributes)));
  if (type == AreaType::Squish) addLine(out, "  UMSGID:     ", std::to_string(h.umsgid));
  std::size_t pos = 0;
  while (pos < m.control.size()) {
    // The search starts one past `pos` so that the SOH opening this piece is not found again and
    // the loop moves on each time. SOH "A" SOH "B" gives the lines "^AA" and "^AB"; anything
    // before the first SOH becomes a line of its own.
    std::size_t next = m.control.find(kSoh, pos + 1);
    // The last piece has no SOH after it and runs to the end of the block.
    if (next == std::string::npos) next = m.control.size();
    addLine(out, "  ", readable(m.control.substr(pos, next - pos)));
    pos = next;
  }
  out += '\n';
  std::string text = readable(m.text);
  // A body without a final line end gets one, so whatever follows the dump starts on a new line;
  // an empty body adds nothing.
  if (!text.empty() && text.back() != '\n') text += '\n';
  out += text;
  return out;
}

}  // namespace heraldo
