// Byte layouts of the stored structures, checked against hand-computed bytes.
#include <gtest/gtest.h>

#include "msgbase/control_info.h"
#include "msgbase/message_header.h"
#include "msgbase/packed_stamp.h"
#include "msgbase/squish_base_header.h"
#include "msgbase/squish_frame_header.h"
#include "msgbase/squish_index.h"
#include "platform/byte_order.h"

namespace heraldo {
namespace {

// Upper-case hex pairs split by single spaces, so that a failed test shows both layouts readably.
// No bytes give an empty string.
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

TEST(PackedStamp, SeventhOfMarch1995At140509) {
  // Year 15 counts from 1980. Seconds are stored halved, so 9 becomes 4 and unpacks as 8. The sums
  // are 7 + 96 + 7680 = 7783 for the date and 4 + 160 + 28672 = 28836 for the time.
  PackedStamp s = packStamp(7, 3, 15, 14, 5, 9);
  EXPECT_EQ(s.date, 7 + 3 * 32 + 15 * 512);
  EXPECT_EQ(s.time, 4 + 5 * 32 + 14 * 2048);
  StampParts p = unpackStamp(s);
  EXPECT_EQ(p.year, 1995u);
  EXPECT_EQ(p.month, 3u);
  EXPECT_EQ(p.day, 7u);
  EXPECT_EQ(p.hour, 14u);
  EXPECT_EQ(p.minute, 5u);
  EXPECT_EQ(p.second, 8u);  // the odd second is lost
}

// A number too large for its field must not spill into its neighbour: the month keeps 4 bits, so
// 17 becomes 1 and leaves the year alone. Seconds are halved before they are cut.
TEST(PackedStamp, EachNumberIsCutToItsBits) {
  // day 33 -> 1, month 17 -> 1, year 130 -> 2, hour 33 -> 1, minute 65 -> 1, second 66 -> 33 -> 1
  EXPECT_EQ(packStamp(33, 17, 130, 33, 65, 66), packStamp(1, 1, 2, 1, 1, 2));
}

TEST(SquishNameHash, KnownNames) {
  struct Case {
    std::string name;
    std::uint32_t hash;
  };
  // "John Doe" reaches the folding step: its seventh character gives 0x715F06AF, folding in 0x70
  // makes that 0x715F06FF, and the final "e" then gives 0x15F07055. "All" stays short of it: 0x61,
  // 0x67C, 0x682C.
  const Case cases[] = {
      {"All", 0x0000682C},          {"Sysop", 0x007B0A60},
      {"John Doe", 0x15F07055},     {"Allfix Robot", 0x0EFC7E64},
      {"J\x81rgen M\x81ller", 0x77E10EF2},  // bytes above 0x7F are never sign-extended
      {"", 0},
      {"ALL", 0x0000682C},          // only A-Z are lowered
  };
  for (const Case& c : cases) EXPECT_EQ(squishNameHash(c.name), c.hash) << c.name;
  // The explicit length 7 keeps the NUL and the bytes after it in the string; a plain literal
  // would end at the NUL and prove nothing.
  EXPECT_EQ(squishNameHash(std::string("All\0xyz", 7)), 0x0000682Cu);  // stops at the NUL
}

TEST(SquishIndexRecord, Layout) {
  auto b = encodeSquishIndexRecord({256, 1, squishNameHash("All")});
  // Little-endian: 256 is stored as 00 01 00 00 and the hash 0x0000682C as 2C 68 00 00.
  EXPECT_EQ(hexOf(b.data(), b.size()), "00 01 00 00 01 00 00 00 2C 68 00 00");
  SquishIndexRecord r = decodeSquishIndexRecord(b.data());
  EXPECT_EQ(r.frameOffset, 256u);
  EXPECT_EQ(r.umsgid, 1u);
}

TEST(SquishFrameHeader, LayoutOfTheExampleFrame) {
  SquishFrameHeader f;
  // 306 is 238 bytes of message header, 50 of control information and 18 of text, stored as 32 01
  // 00 00. The id and the zero links come from the struct's defaults.
  f.frameLength = f.msgLength = 306;
  f.controlLength = 50;
  auto b = encodeSquishFrameHeader(f);
  EXPECT_EQ(hexOf(b.data(), b.size()),
            "53 44 AE AF 00 00 00 00 00 00 00 00 32 01 00 00 32 01 00 00 32 00 00 00 00 00 00 00");
  // The bytes all differ, so a swapped byte or field would show. Type 3 must come back as it is:
  // squishFrameDamage refuses it, the decoder does not.
  f.nextFrame = 0x11223344;
  f.prevFrame = 0x55667788;
  f.frameType = 3;
  f.reserved = 0x9ABC;
  b = encodeSquishFrameHeader(f);
  SquishFrameHeader d = decodeSquishFrameHeader(b.data());
  EXPECT_EQ(d.nextFrame, f.nextFrame);
  EXPECT_EQ(d.prevFrame, f.prevFrame);
  EXPECT_EQ(d.frameType, 3);
  EXPECT_EQ(d.reserved, 0x9ABC);
}

TEST(SquishBaseHeader, NewBaseBytes) {
  auto b = encodeSquishBaseHeader(newSquishBaseHeader("C:\\MAX\\MSG\\ANNOUNCE"));
  // Starts as zeros and is compared whole, so a stray value in another field fails the test.
  // end_frame equals len because the data of an empty base ends right after its header.
  std::array<std::uint8_t, 256> expected{};
  expected[1] = 0x01;   // len 256
  expected[20] = 0x01;  // uid 1
  putText(expected.data() + 24, 80, "C:\\MAX\\MSG\\ANNOUNCE");
  expected[121] = 0x01;  // end_frame 256
  expected[130] = 0x1C;  // sz_sqhdr 28
  EXPECT_EQ(b, expected);
}

TEST(SquishBaseHeader, NameIsCutTo79Bytes) {
  auto b = encodeSquishBaseHeader(newSquishBaseHeader(std::string(120, 'n')));
  EXPECT_EQ(getText(b.data() + 24, 80), std::string(79, 'n'));
  // Byte 103 is the last of the 80-byte field at offset 24 and must stay NUL.
  EXPECT_EQ(b[103], 0);
}

TEST(SquishBaseHeader, FieldsOffsetsAndUnknownBytesSurviveARewrite) {
  std::array<std::uint8_t, 256> raw{};
  // 7 is odd, so i * 7 + 1 gives 256 different bytes, and a field read from a wrong offset cannot
  // match by chance.
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7 + 1);
  SquishBaseHeader h = decodeSquishBaseHeader(raw.data());
  EXPECT_EQ(h.numMsg, getU32(raw.data() + 4));
  EXPECT_EQ(h.uid, getU32(raw.data() + 20));
  EXPECT_EQ(h.beginFrame, getU32(raw.data() + 104));
  EXPECT_EQ(h.endFrame, getU32(raw.data() + 120));
  EXPECT_EQ(h.keepDays, getU16(raw.data() + 128));
  EXPECT_EQ(h.frameHeaderSize, getU16(raw.data() + 130));
  EXPECT_EQ(encodeSquishBaseHeader(h), raw);
  h.numMsg = 0xDEADBEEF;
  auto b = encodeSquishBaseHeader(h);
  EXPECT_EQ(getU32(b.data() + 4), 0xDEADBEEFu);
  // numMsg takes bytes 4 to 7, so what follows must be as before, including bytes that belong to
  // no known field.
  EXPECT_TRUE(std::equal(b.begin() + 8, b.end(), raw.begin() + 8));
}

TEST(SquishBaseHeader, DamageChecks) {
  // Two messages with frames of 28 + 306 = 334 bytes: 256 + 334 = 590 and 590 + 334 = 924. Their
  // index takes 2 * 12 = 24 bytes.
  auto sound = [] {
    SquishBaseHeader h = newSquishBaseHeader("x");
    h.numMsg = h.highMsg = 2;
    h.uid = 3;
    h.beginFrame = 256;
    h.lastFrame = 590;
    h.endFrame = 924;
    return h;
  };
  // The unspoiled header has to pass, or the cases below would prove nothing.
  EXPECT_EQ(squishHeaderDamage(sound(), 24), "");
  struct Case {
    const char* what;
    void (*spoil)(SquishBaseHeader&);
    std::uint64_t indexBytes;
  };
  const Case cases[] = {
      {"len 255", [](SquishBaseHeader& h) { h.len = 255; }, 24},
      {"len 1024", [](SquishBaseHeader& h) { h.len = 1024; }, 24},
      {"frame header 30", [](SquishBaseHeader& h) { h.frameHeaderSize = 30; }, 24},
      {"num != high", [](SquishBaseHeader& h) { h.highMsg = 3; }, 24},
      {"num > uid + 1", [](SquishBaseHeader& h) { h.uid = 0; }, 24},
      {"end 0", [](SquishBaseHeader& h) { h.endFrame = 0; }, 24},
      {"begin past end", [](SquishBaseHeader& h) { h.beginFrame = 1000; }, 24},
      {"free past end", [](SquishBaseHeader& h) { h.lastFreeFrame = 925; }, 24},
      {"last in header", [](SquishBaseHeader& h) { h.lastFrame = 100; }, 24},
      {"last without begin", [](SquishBaseHeader& h) { h.beginFrame = 0; }, 24},
      {"short index", [](SquishBaseHeader&) {}, 23},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh sound header, so that the damage found is owed to its own
    // change.
    SquishBaseHeader h = sound();
    c.spoil(h);
    EXPECT_NE(squishHeaderDamage(h, c.indexBytes), "") << c.what;
  }
}

TEST(MessageHeader, EveryFieldAtItsOffset) {
  MessageHeader h;
  h.attributes = 0x00020100;
  h.from = "F";
  h.to = "T";
  h.subject = "S";
  // An address is four 16-bit numbers, so origin fills bytes 148 to 155 and destination 156 to
  // 163.
  h.origin = {1, 2, 3, 4};
  h.destination = {5, 6, 7, 8};
  h.written = {0x1111, 0x2222};
  h.arrived = {0x3333, 0x4444};
  // A negative value shows that the field is read back as signed.
  h.utcOffset = -60;
  h.replyTo = 0x55;
  // The slot at 178 + 8 * 4 = 210 ends where umsgid begins, at 214.
  h.replies[8] = 0x66;
  h.umsgid = 0x77;
  h.dateText = "D";
  auto b = encodeMessageHeader(h);
  EXPECT_EQ(getU32(b.data() + 0), 0x00020100u);
  EXPECT_EQ(b[4], 'F');
  EXPECT_EQ(b[40], 'T');
  EXPECT_EQ(b[76], 'S');
  EXPECT_EQ(hexOf(b.data() + 148, 16), "01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00");
  EXPECT_EQ(hexOf(b.data() + 164, 8), "11 11 22 22 33 33 44 44");
  EXPECT_EQ(getS16(b.data() + 172), -60);
  EXPECT_EQ(getU32(b.data() + 174), 0x55u);
  EXPECT_EQ(getU32(b.data() + 178 + 32), 0x66u);
  EXPECT_EQ(getU32(b.data() + 214), 0x77u);
  EXPECT_EQ(b[218], 'D');
  MessageHeader d = decodeMessageHeader(b.data());
  // Comparing the bytes after a round trip also catches a field that only the decoder misplaces.
  EXPECT_EQ(encodeMessageHeader(d), b);
}

TEST(MessageHeader, OverlongTextsAreCutInsideTheirFields) {
  MessageHeader h;
  h.from = std::string(50, 'f');
  h.subject = std::string(100, 's');
  h.dateText = std::string(30, 'd');
  auto b = encodeMessageHeader(h);
  MessageHeader d = decodeMessageHeader(b.data());
  // One byte of each field is held back: 35 of 36 for the sender, 71 of 72 for the subject, 19 of
  // 20 for the date text.
  EXPECT_EQ(d.from, std::string(35, 'f'));
  EXPECT_EQ(d.to, "");
  EXPECT_EQ(d.subject, std::string(71, 's'));
  EXPECT_EQ(d.dateText, std::string(19, 'd'));
}

TEST(ControlInfo, LibraryFormToKludgeLines) {
  struct Case {
    std::string control, lines;
  };
  // In the library form a piece begins with SOH and the block ends at a NUL; as kludge lines each
  // piece ends with CR as well.
  const Case cases[] = {
      {std::string("\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2 v0.28b") + '\0',
       "\x01MSGID: 2:244/1234 0123abcd\r\x01PID: Heraldo/2 v0.28b\r"},
      {std::string("\x01" "A\0\x01" "B", 5), "\x01" "A\r"},  // nothing after the NUL
      {"", ""},
      {std::string(1, '\0'), ""},
      {"\x01\x01X\x01", "\x01X\r"},  // empty pieces make no line
      {"X\x01Y", "\x01X\r\x01Y\r"},  // a first line without SOH still becomes a control line
  };
  for (const Case& c : cases) EXPECT_EQ(controlToKludgeLines(c.control), c.lines);
}

TEST(ControlInfo, LeadingKludgesSplitFromTheBody) {
  std::string control, body;
  splitLeadingKludges("\x01MSGID: a\r\x01PID: b\r\nText\r\x01SEEN\r", control, body);
  // The line feed after the last kludge is dropped too. SEEN stays in the body, SOH and all,
  // because a text line comes before it.
  EXPECT_EQ(control, "\x01MSGID: a\x01PID: b");
  EXPECT_EQ(body, "Text\r\x01SEEN\r");
  // Without a closing CR the input still counts as control, and body must be emptied, as it holds
  // the text from the call before.
  splitLeadingKludges("\x01ONLY", control, body);
  EXPECT_EQ(control, "\x01ONLY");
  EXPECT_EQ(body, "");
}

}  // namespace
}  // namespace heraldo
