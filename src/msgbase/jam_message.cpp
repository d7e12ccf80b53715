/*
 * Turns a message header and its control text into a JAM header with subfields, and builds a
 * message back from those two. On the way in, attributes, date and names are mapped first, then
 * the control text is split at SOH into one subfield per kept line. On the way back the subfields
 * are walked in stored order, so the rebuilt control lines keep that order. The two directions are
 * not exact inverses: values are cut to limits, dropped lines stay dropped, and attributes come
 * back as JAM bits.
 */
#include "msgbase/jam_message.h"

#include "formats/fido_date.h"
#include "msgbase/control_info.h"
#include "msgbase/jam_crc.h"
#include "msgbase/jam_date.h"

namespace heraldo {
namespace {

struct AttributePair {
  std::uint32_t fido;
  std::uint32_t jam;
};

// Sent is left out on purpose; return receipts, audit and update requests
// have no JAM bit.
constexpr AttributePair kAttributePairs[] = {
    {0x0001, kJamAttrPrivate},    {0x0002, kJamAttrCrash},      {0x0004, kJamAttrRead},
    {0x0010, kJamAttrFileAttach}, {0x0020, kJamAttrInTransit},  {0x0040, kJamAttrOrphan},
    {0x0080, kJamAttrKillSent},   {0x0100, kJamAttrLocal},      {0x0200, kJamAttrHold},
    {0x0800, kJamAttrFileRequest}, {0x1000, kJamAttrReceiptReq},
};

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string cut(std::string_view s, std::size_t limit) { return std::string(s.substr(0, limit)); }

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::string addressText(const NetAddress& a) {
  std::string s = std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node);
  if (a.point != 0) s += "." + std::to_string(a.point);
  return s;
}

// "zone:net/node[.point][@domain]"; fields that do not parse stay 0.
NetAddress parseAddress(std::string_view s) {
  NetAddress a;
  std::uint16_t* fields[] = {&a.zone, &a.net, &a.node, &a.point};
  const char separators[] = {':', '/', '.', '@'};
  // Counts the separators passed, so the number being read belongs to fields[field].
  // "2:244/1234.7" stores 2, 244 and 1234 at its separators and the 7 after the loop.
  std::size_t field = 0;
  unsigned value = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<unsigned>(c - '0');
      // A number above 16 bits voids the whole address, with the fields already stored. Testing
      // after each digit also keeps value from overflowing.
      if (value > 0xFFFF) return NetAddress{};
    } else if (field < 4 && c == separators[field]) {
      *fields[field++] = static_cast<std::uint16_t>(value);
      value = 0;
    } else {
      // A separator out of turn ends the parse too: in "2:244/1234@x" the '@' comes where '.' is
      // due, so 1234 is stored below as the node and the point stays 0.
      break;
    }
  }
  if (field < 4) *fields[field] = static_cast<std::uint16_t>(value);
  return a;
}

// Gives 99 when the two characters are absent or not digits, a number no hour, minute or second
// can have, so the caller's comparisons fail.
unsigned twoDigits(std::string_view s, std::size_t at) {
  if (s.size() < at + 2 || s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9')
    return 99;
  return static_cast<unsigned>((s[at] - '0') * 10 + (s[at + 1] - '0'));
}

std::uint32_t dateWrittenOf(const MessageHeader& h) {
  StampParts p = unpackStamp(h.written);
  ClockReading r{p.year, p.month, p.day, p.hour, p.minute, p.second};
  // "07 Mar 95  14:05:09": the seconds at 17, when hours and minutes agree.
  unsigned second = twoDigits(h.dateText, 17);
  // The stamp keeps seconds in steps of two. 14:05:09 is packed as second 8, and 9 / 2 equals 8 /
  // 2, so the 9 is taken; a text second of 11 gives 5 instead of 4 and the stamp's 8 stays.
  if (twoDigits(h.dateText, 11) == p.hour && twoDigits(h.dateText, 14) == p.minute &&
      second < 60 && second / 2 == p.second / 2)
    r.second = second;
  // jamDateOf requires a valid date, so a month or day outside these ranges is stored as 0 without
  // calling it.
  if (r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31) return 0;
  return jamDateOf(r);
}

PackedStamp stampOf(const ClockReading& r) {
  // Packed years count from 1980: 1995 becomes 15, and an earlier year becomes 0 with its month
  // and day kept.
  unsigned years = r.year >= 1980 ? r.year - 1980 : 0;
  return packStamp(r.day, r.month, years, r.hour, r.minute, r.second);
}

}  // namespace

// Bits without a pair are dropped: 0x0109 (Local, Sent, Private) gives 0x01000005, which is
// TypeEcho, Private and Local.
std::uint32_t jamAttributesOf(std::uint32_t attributes) {
  std::uint32_t jam = kJamAttrTypeEcho;
  for (const AttributePair& p : kAttributePairs)
    if (attributes & p.fido) jam |= p.jam;
  return jam;
}

JamMessage jamMessageOf(const MessageHeader& h, std::string_view control) {
  JamMessage m;
  m.header.attribute = jamAttributesOf(h.attributes);
  m.header.dateWritten = dateWrittenOf(h);
  m.subfields.push_back({kJamSubOAddress, 0, addressText(h.origin)});
  m.subfields.push_back({kJamSubSenderName, 0, cut(h.from, kJamSubfieldLimit)});
  m.subfields.push_back({kJamSubReceiverName, 0, cut(h.to, kJamSubfieldLimit)});
  m.subfields.push_back({kJamSubSubject, 0, cut(h.subject, kJamSubfieldLimit)});

  // The control text ends at its first NUL. Without one, find gives npos and the whole view is
  // kept.
  control = control.substr(0, control.find('\0'));
  std::size_t pos = 0;
  while (pos < control.size()) {
    std::size_t next = control.find(kSoh, pos);
    if (next == std::string_view::npos) next = control.size();
    std::string_view line = trimmed(control.substr(pos, next - pos));
    // After the last line this lands one past the end, which stops the loop.
    pos = next + 1;
    if (line.empty() || startsWith(line, "INTL ") || startsWith(line, "FMPT ") ||
        startsWith(line, "TOPT "))
      continue;
    if (startsWith(line, "MSGID:")) {
      std::string value = cut(trimmed(line.substr(6)), kJamSubfieldLimit);
      // The CRC is taken after trimming and cutting, so it matches the value in the subfield. With
      // two MSGID lines both are stored and the header keeps the CRC of the last.
      m.header.msgIdCrc = jamCrc(value);
      m.subfields.push_back({kJamSubMsgId, 0, value});
    } else if (startsWith(line, "REPLY:")) {
      std::string value = cut(trimmed(line.substr(6)), kJamSubfieldLimit);
      m.header.replyCrc = jamCrc(value);
      m.subfields.push_back({kJamSubReplyId, 0, value});
    } else if (startsWith(line, "PID:")) {
      m.subfields.push_back({kJamSubPid, 0, cut(trimmed(line.substr(4)), kJamPidLimit)});
    } else {
      m.subfields.push_back({kJamSubFtsKludge, 0, cut(line, kJamKludgeLimit)});
    }
  }
  return m;
}

StoredMessage storedMessageOf(std::uint32_t number, const JamMessageHeader& jh,
                              const std::vector<JamSubfield>& subfields, std::string text) {
  StoredMessage m;
  m.number = number;
  MessageHeader& h = m.header;
  h.attributes = jh.attribute;
  ClockReading written = clockReadingOf(jh.dateWritten);
  h.written = stampOf(written);
  // Zero means no date received, so arrived is then left at its default.
  if (jh.dateReceived != 0) h.arrived = stampOf(clockReadingOf(jh.dateReceived));
  // Built from the JAM date rather than the packed stamp, so an odd second survives in the text.
  h.dateText = fidoDateText(LocalDateTime{static_cast<int>(written.year), static_cast<int>(written.month),
                                          static_cast<int>(written.day), static_cast<int>(written.hour),
                                          static_cast<int>(written.minute), static_cast<int>(written.second)});
  for (const JamSubfield& s : subfields) {
    if (s.hiId != 0) continue;
    switch (s.loId) {
      case kJamSubOAddress: h.origin = parseAddress(s.data); break;
      case kJamSubDAddress: h.destination = parseAddress(s.data); break;
      case kJamSubSenderName: h.from = s.data; break;
      case kJamSubReceiverName: h.to = s.data; break;
      case kJamSubSubject: h.subject = s.data; break;
      // The keyword was removed on storing and is put back here; FTSKLUDGE lines still carry
      // theirs.
      case kJamSubMsgId: m.control += std::string(1, kSoh) + "MSGID: " + s.data; break;
      case kJamSubReplyId: m.control += std::string(1, kSoh) + "REPLY: " + s.data; break;
      case kJamSubPid: m.control += std::string(1, kSoh) + "PID: " + s.data; break;
      case kJamSubFtsKludge: m.control += std::string(1, kSoh) + s.data; break;
      default: break;
    }
  }
  m.text = std::move(text);
  return m;
}

}  // namespace heraldo
