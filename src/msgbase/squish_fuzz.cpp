// Fuzz target: a Squish base made from the input, opened for appending.
// Input: a 16-bit length n, then n bytes of name.sqd, then name.sqi.
//
// Checked: an append changes no byte of the base it found except the base
// header, the last frame's next_frame link and what lies past the old end of
// data and of the index. On a base the reader accepts, the messages appended
// (two, unless the base runs out of room) read back last, in order, with
// every earlier message as before. (The writer checks only the end of the
// base, so it may append to one whose damage lies farther back, which the
// reader refuses.) A base the writer refuses (at "open area", "open message"
// or "close message") is left byte for byte as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/message_base.h"
#include "msgbase/squish_base_header.h"
#include "msgbase/squish_index.h"

#include "fuzz_check.h"

namespace {

const std::string& scratchDir() { return heraldo::fuzz::scratchDir("squish"); }

using heraldo::fuzz::readBytes;
using heraldo::fuzz::writeBytes;

bool sameMessage(const heraldo::StoredMessage& a, const heraldo::StoredMessage& b) {
  const heraldo::MessageHeader &x = a.header, &y = b.header;
  return a.number == b.number && a.control == b.control && a.text == b.text &&
         x.attributes == y.attributes && x.from == y.from && x.to == y.to && x.subject == y.subject &&
         x.origin == y.origin && x.destination == y.destination && x.written == y.written &&
         x.arrived == y.arrived && x.replyTo == y.replyTo && x.replies == y.replies &&
         x.umsgid == y.umsgid && x.dateText == y.dateText;
}

// Appends one message; false when the writer refuses the base.
bool append(const std::string& name, const std::string& subject, const std::string& text) {
  using namespace heraldo;
  MessageBase base;
  auto area = base.openArea(name, OpenMode::Existing, AreaType::Squish);
  if (!area) return false;
  auto message = (*area)->openNewMessage();
  if (!message) return false;
  MessageHeader header;
  header.attributes = kAttrLocal;
  header.from = "Joe Sysop";
  header.to = "All";
  header.subject = subject;
  header.origin = header.destination = NetAddress{2, 244, 1234, 0};
  header.dateText = "07 Mar 95  14:05:09";
  const std::string control = std::string("\x01MSGID: 2:244/1234 0123abcd") + '\0';
  const auto total = static_cast<std::uint32_t>(text.size());
  CHECK((*message)->write(WriteCall{false, &header, {}, total, control}));
  CHECK((*message)->write(WriteCall{true, nullptr, text, total, {}}));
  bool stored = bool((*message)->close());
  (*message).reset();
  (*area)->close();
  return stored;
}

// True when `after` keeps every byte of `before` that an append to the base
// must leave alone.
bool onlyTheEndChanged(const std::string& sqd, const std::string& sqi, const std::string& sqdAfter,
                       const std::string& sqiAfter) {
  using namespace heraldo;
  const SquishBaseHeader old = decodeSquishBaseHeader(reinterpret_cast<const std::uint8_t*>(sqd.data()));
  std::string expected = sqd.substr(0, old.endFrame);
  const std::size_t link = old.lastFrame + 4;
  if (old.lastFrame != 0) expected.replace(link, 4, sqdAfter.substr(link, 4));
  expected.replace(0, kSquishBaseHeaderSize, sqdAfter.substr(0, kSquishBaseHeaderSize));
  const std::size_t records = static_cast<std::size_t>(old.numMsg) * kSquishIndexRecordSize;
  return sqdAfter.compare(0, expected.size(), expected) == 0 &&
         sqiAfter.compare(0, records, sqi, 0, records) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  if (size < 2) return 0;
  const std::size_t dataLength = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
  const std::string name = scratchDir() + "/base";
  writeBytes(name + ".sqd", data + 2, dataLength);
  writeBytes(name + ".sqi", data + 2 + dataLength, size - 2 - dataLength);

  Result<std::vector<StoredMessage>> read = readSquishBase(name);
  const bool readable = read.isOk();
  const std::vector<StoredMessage> before = readable ? *read : std::vector<StoredMessage>{};
  // Two messages, one after the other. A refusal (a damaged base, or one
  // without room for the message or its UMSGID) changes no byte.
  const std::string subjects[] = {"first added", "second added"};
  const std::string texts[] = {"text one\r", "text two\r"};
  std::size_t added = 0;
  for (; added < 2; ++added) {
    const std::string sqd = readBytes(name + ".sqd"), sqi = readBytes(name + ".sqi");
    if (!append(name, subjects[added], texts[added])) {
      CHECK(readBytes(name + ".sqd") == sqd && readBytes(name + ".sqi") == sqi);
      break;
    }
    CHECK(onlyTheEndChanged(sqd, sqi, readBytes(name + ".sqd"), readBytes(name + ".sqi")));
  }
  if (added == 0 || !readable) return 0;
  Result<std::vector<StoredMessage>> readAfter = readSquishBase(name);
  CHECK(readAfter.isOk());
  const std::vector<StoredMessage>& after = *readAfter;
  CHECK(after.size() == before.size() + added);
  for (std::size_t i = 0; i < before.size(); ++i) CHECK(sameMessage(before[i], after[i]));
  for (std::size_t k = 0; k < added; ++k) {
    const StoredMessage& m = after[before.size() + k];
    CHECK(m.header.subject == subjects[k] && m.text == texts[k]);
    if (k > 0) CHECK(m.header.umsgid > after[before.size() + k - 1].header.umsgid);
  }
  return 0;
}
