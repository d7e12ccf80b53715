// Byte layouts of the JAM records, checked against hand-computed bytes.
#include <gtest/gtest.h>

#include "msgbase/jam_base_header.h"
#include "msgbase/jam_crc.h"
#include "msgbase/jam_date.h"
#include "msgbase/jam_index.h"
#include "msgbase/jam_message.h"
#include "msgbase/jam_message_header.h"
#include "msgbase/jam_subfield.h"
#include "test_messages.h"
#include "platform/byte_order.h"

namespace heraldo {
namespace {

// Gives bytes in file order as two-digit upper-case hex with single spaces between, so a layout
// can be compared with a string written by hand.
std::string hexOf(const std::uint8_t* p, std::size_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

std::string hexOf(const std::string& s) {
  return hexOf(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// The empty text gives 0xFFFFFFFF, the same value a message header holds when it has no MSGID or
// REPLY. "All" and "ALL" must agree, since upper case is lowered before the sum.
TEST(JamCrc, CheckValues) {
  struct Case {
    std::string text;
    std::uint32_t crc;
  };
  const Case cases[] = {
      {"123456789", 0x340BC6D9}, {"All", 0xC4E78E22},      {"Sysop", 0x754FADB6},
      {"John Doe", 0x54FCCA8F},  {"", 0xFFFFFFFF},         {"2:244/1234 0123abcd", 0x8899FCCB},
      {"ALL", 0xC4E78E22},       // A-Z are lowered first
  };
  for (const Case& c : cases) EXPECT_EQ(jamCrc(c.text), c.crc) << c.text;
  // Only A-Z: a byte above 0x7F is taken as it is, never lowered.
  EXPECT_NE(jamCrc("\x8E"), jamCrc("\x84"));
}

TEST(JamBaseHeader, NewBaseBytes) {
  auto b = encodeJamBaseHeader(newJamBaseHeader(0x2F5C6815));
  // Starts as zeros, so the 1000 bytes after the 24 filled in below must be zero in a new base as
  // well.
  std::array<std::uint8_t, 1024> expected{};
  // Numbers are stored low byte first: the date 0x2F5C6815 appears as 15 68 5C 2F.
  const std::uint8_t head[24] = {0x4A, 0x41, 0x4D, 0x00, 0x15, 0x68, 0x5C, 0x2F,  // JAM, date
                                 0, 0, 0, 0, 0, 0, 0, 0,                          // mod, active
                                 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00};  // password, base
  std::copy(std::begin(head), std::end(head), expected.begin());
  EXPECT_EQ(b, expected);
}

TEST(JamBaseHeader, FieldsAndReservedBytesSurviveARewrite) {
  std::array<std::uint8_t, 1024> raw{};
  // The multiplier is odd, so 256 bytes in a row all differ and a field read from a wrong offset
  // shows up. The first four are 05 12 1F 2C, which is no JAM signature: decoding must carry it
  // through without refusing it.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 13 + 5);
  JamBaseHeader h = decodeJamBaseHeader(raw.data());
  EXPECT_EQ(h.signature, getU32(raw.data()));
  EXPECT_EQ(h.modCounter, getU32(raw.data() + 8));
  EXPECT_EQ(h.activeMsgs, getU32(raw.data() + 12));
  EXPECT_EQ(h.passwordCrc, getU32(raw.data() + 16));
  EXPECT_EQ(h.baseMsgNum, getU32(raw.data() + 20));
  // All 1024 bytes must come back, so the struct has to keep the reserved bytes along with the
  // named fields.
  EXPECT_EQ(encodeJamBaseHeader(h), raw);
  h.activeMsgs = 0xDEADBEEF;
  auto b = encodeJamBaseHeader(h);
  EXPECT_EQ(getU32(b.data() + 12), 0xDEADBEEFu);
  // A changed count of active messages must leave everything from offset 16 on as it was,
  // including the password CRC, the base number and the reserved bytes.
  EXPECT_TRUE(std::equal(b.begin() + 16, b.end(), raw.begin() + 16));
}

// The fields set here make their places visible: 114 shows as 72, 18 as 12, and the offset
// 0x01020304 as 04 03 02 01, which also proves the byte order. Fields not set must show their
// defaults, such as revision 1 and FF FF FF FF for the reply and password CRCs.
TEST(JamMessageHeader, EveryFieldAtItsOffset) {
  JamMessageHeader h;
  h.subfieldLen = 114;
  h.msgIdCrc = 0x8899FCCB;
  h.dateWritten = 0x2F5C6815;
  h.messageNumber = 1;
  h.attribute = 0x01000001;
  h.offset = 0x01020304;
  h.txtLen = 18;
  auto b = encodeJamMessageHeader(h);
  EXPECT_EQ(hexOf(b.data(), b.size()),
            "4A 41 4D 00 01 00 00 00 72 00 00 00 00 00 00 00 "  // sig, rev, word, sublen, read
            "CB FC 99 88 FF FF FF FF 00 00 00 00 00 00 00 00 "  // msgid, reply crc, replyto, 1st
            "00 00 00 00 15 68 5C 2F 00 00 00 00 00 00 00 00 "  // next, written, recv, processed
            "01 00 00 00 01 00 00 01 00 00 00 00 04 03 02 01 "  // number, attr, attr2, offset
            "12 00 00 00 FF FF FF FF 00 00 00 00");             // txtlen, password, cost
  std::array<std::uint8_t, 76> raw{};
  // The 76 bytes all differ, so the round trip fails if a field is left out, overlaps another or
  // is read and written at different offsets.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7 + 3);
  EXPECT_EQ(encodeJamMessageHeader(decodeJamMessageHeader(raw.data())), raw);
  EXPECT_EQ(decodeJamMessageHeader(raw.data()).revision, getU16(raw.data() + 4));
  EXPECT_EQ(decodeJamMessageHeader(raw.data()).cost, getU32(raw.data() + 72));
}

TEST(JamSubfields, HeadsAndDataBackToBack) {
  std::vector<JamSubfield> subfields = {{kJamSubSenderName, 0, "Joe"}, {kJamSubFtsKludge, 0, ""}};
  std::string bytes = encodeJamSubfields(subfields);
  // The first subfield takes 8 bytes of head and 3 of data, so the second head starts at 11 with
  // no padding. The empty one is a head alone, which makes 19 bytes in all.
  EXPECT_EQ(hexOf(bytes), "02 00 00 00 03 00 00 00 4A 6F 65 D0 07 00 00 00 00 00 00");
  std::vector<JamSubfield> back;
  EXPECT_TRUE(decodeJamSubfields(bytes, back));
  EXPECT_EQ(back, subfields);
  // Cut anywhere inside a head or inside data: refused, the whole ones kept.
  for (std::size_t cut : {1u, 7u, 9u, 17u}) {
    // Cuts at 1 and 7 fall inside the first head, 9 inside its data and 17 inside the second head.
    EXPECT_FALSE(decodeJamSubfields(std::string_view(bytes).substr(0, cut), back)) << cut;
    // The first subfield is whole from 11 bytes on, so only the cut at 17 keeps one. The vector
    // still holds entries from earlier calls, so the decoder has to replace them and not add to
    // them.
    EXPECT_EQ(back.size(), cut >= 11 ? 1u : 0u) << cut;
  }
  std::string huge = bytes;
  // Overwrites the first subfield's length. Added to the 8-byte head in 32 bits it would wrap to 7
  // and seem to fit, so the decoder must refuse it without being misled by such a sum.
  putU32(reinterpret_cast<std::uint8_t*>(huge.data()) + 4, 0xFFFFFFFF);
  EXPECT_FALSE(decodeJamSubfields(huge, back));
}

TEST(JamIndexAndLastread, Layouts) {
  // 1024 is the size of the base header, so it is the lowest header offset the reader accepts.
  auto i = encodeJamIndexRecord({jamCrc("All"), 1024});
  EXPECT_EQ(hexOf(i.data(), i.size()), "22 8E E7 C4 00 04 00 00");
  EXPECT_EQ(decodeJamIndexRecord(i.data()).headerOffset, 1024u);
  EXPECT_FALSE(decodeJamIndexRecord(i.data()).holdsNoMessage());
  auto none = encodeJamIndexRecord({0xFFFFFFFF, 0xFFFFFFFF});
  EXPECT_TRUE(decodeJamIndexRecord(none.data()).holdsNoMessage());
}

TEST(JamDate, LocalReadingsAsSecondsSince1970) {
  struct Case {
    ClockReading reading;
    std::uint32_t seconds;
  };
  // The cases cover both ends of the 32-bit range, a date with an odd second, and the last second
  // of 29 February 2000, a leap day in a century year.
  const Case cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 0},
      {{1995, 3, 7, 14, 5, 9}, 0x2F5C6815},
      {{2000, 2, 29, 23, 59, 59}, 951868799},
      {{2106, 2, 7, 6, 28, 15}, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(jamDateOf(c.reading), c.seconds) << c.seconds;
    ClockReading back = clockReadingOf(c.seconds);
    // Converting back to seconds also covers the hour and minute, which are not compared field by
    // field below.
    EXPECT_EQ(jamDateOf(back), c.seconds);
    EXPECT_EQ(back.year, c.reading.year);
    EXPECT_EQ(back.month, c.reading.month);
    EXPECT_EQ(back.day, c.reading.day);
    EXPECT_EQ(back.second, c.reading.second);
  }
}

TEST(JamMessage, SubfieldsAndHeaderOfTheExample) {
  JamMessage m = jamMessageOf(test::exampleHeader(), test::kExampleControl);
  EXPECT_EQ(m.subfields, (std::vector<JamSubfield>{
                             {kJamSubOAddress, 0, "2:244/1234"},
                             {kJamSubSenderName, 0, "Joe Sysop"},
                             {kJamSubReceiverName, 0, "All"},
                             {kJamSubSubject, 0, "New files"},
                             {kJamSubMsgId, 0, "2:244/1234 0123abcd"},
                             {kJamSubPid, 0, "Heraldo/2 v0.28b"},
                         }));
  // Six heads of 8 bytes make 48, and the data adds 10 + 9 + 3 + 9 + 19 + 16 = 66.
  EXPECT_EQ(encodeJamSubfields(m.subfields).size(), 114u);
  EXPECT_EQ(m.header.msgIdCrc, 0x8899FCCBu);
  // The example has no REPLY line, so the header keeps its value for none.
  EXPECT_EQ(m.header.replyCrc, 0xFFFFFFFFu);
  EXPECT_EQ(m.header.attribute, kJamAttrLocal | kJamAttrTypeEcho);
  EXPECT_EQ(m.header.dateWritten, 0x2F5C6815u);  // 14:05:09: the second from the date text
  EXPECT_EQ(m.header.passwordCrc, 0xFFFFFFFFu);
}

TEST(JamMessage, ControlLinesBecomeSubfields) {
  MessageHeader h = test::exampleHeader();
  h.origin.point = 7;
  h.attributes = 0x0100 | 0x0008 | 0x0001;  // Local, Sent, Private: Sent is never stored
  // Each piece tests one rule: extra blanks around a value, an INTL line to drop, an empty line
  // between two SOHs, a PID over its limit, blanks around a whole line, and a line after the NUL
  // that must not be read.
  const std::string control = std::string("\x01MSGID:   1:2/3 abc  \x01REPLY: 1:2/3 def\x01INTL 1:2/3 1:2/4") +
                              "\x01\x01PID: " + std::string(60, 'p') + "\x01 CHRS: CP437 2 \x01TZUTC: 0100" +
                              '\0' + "\x01IGNORED: after the NUL";
  JamMessage m = jamMessageOf(h, control);
  std::vector<JamSubfield> expected = {
      {kJamSubOAddress, 0, "2:244/1234.7"},
      {kJamSubSenderName, 0, "Joe Sysop"},
      {kJamSubReceiverName, 0, "All"},
      {kJamSubSubject, 0, "New files"},
      {kJamSubMsgId, 0, "1:2/3 abc"},
      {kJamSubReplyId, 0, "1:2/3 def"},
      {kJamSubPid, 0, std::string(40, 'p')},
      {kJamSubFtsKludge, 0, "CHRS: CP437 2"},
      {kJamSubFtsKludge, 0, "TZUTC: 0100"},
  };
  EXPECT_EQ(m.subfields, expected);
  // The CRC must cover the trimmed value that is stored, not the text with its blanks.
  EXPECT_EQ(m.header.msgIdCrc, jamCrc("1:2/3 abc"));
  EXPECT_EQ(m.header.replyCrc, jamCrc("1:2/3 def"));
  EXPECT_EQ(m.header.attribute, kJamAttrLocal | kJamAttrPrivate | kJamAttrTypeEcho);
}

TEST(JamMessage, ReadBackGivesTheLibraryForm) {
  // The first 49 characters are the MSGID line (27) and the PID line (22), each with its SOH. The
  // literal after them is split because C is a hex digit and would otherwise be read as part of
  // the \x01 escape.
  JamMessage m = jamMessageOf(test::exampleHeader(), std::string(test::kExampleControl.data(), 49) +
                                                         "\x01" "CHRS: CP437 2");
  StoredMessage s = storedMessageOf(5, m.header, m.subfields, "text\r");
  EXPECT_EQ(s.number, 5u);
  EXPECT_EQ(s.header.from, "Joe Sysop");
  EXPECT_EQ(s.header.to, "All");
  EXPECT_EQ(s.header.subject, "New files");
  EXPECT_EQ(s.header.origin, (NetAddress{2, 244, 1234, 0}));
  // The odd second is back in the text, while the stamp below is compared with one packed from the
  // same 9 and so rounded in the same way. Its year, 15, counts from 1980.
  EXPECT_EQ(s.header.dateText, "07 Mar 95  14:05:09");
  EXPECT_EQ(s.header.written, packStamp(7, 3, 15, 14, 5, 9));
  EXPECT_EQ(s.control, std::string(test::kExampleControl.data(), 49) + "\x01" "CHRS: CP437 2");
  EXPECT_EQ(s.text, "text\r");
}

}  // namespace
}  // namespace heraldo
