// Fuzz target: a JAM base made from the input, opened for appending.
// Input: two 16-bit lengths h and t, then h bytes of name.jhr, t bytes of
// name.jdt, and the rest as name.jdx (name.jlr is empty).
//
// Checked: a base the writer refuses (at "open area", "open message" or
// "close message") is left byte for byte as it was, but for a count left
// short, which the open repairs before a later step may refuse (a base whose
// message numbers are used up). A base it appends to
// keeps every byte it had, apart from the counters at 8-15 of the base
// header and a record cut short at the end of the index, and gains the
// message at the ends of the three files. When the reader accepted the base
// before, it accepts it after, with the earlier messages unchanged and the
// new ones last, in order. (An append checks only what it relies on, so it
// may add to a base whose older messages the reader refuses.)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/message_base.h"
#include "platform/byte_order.h"

#include "fuzz_check.h"

namespace {

const std::string& scratchDir() { return heraldo::fuzz::scratchDir("jam"); }

using heraldo::fuzz::readBytes;
using heraldo::fuzz::writeBytes;

struct Files {
  std::string header, text, index;
  bool operator==(const Files&) const = default;
};

Files readFiles(const std::string& name) {
  return Files{readBytes(name + ".jhr"), readBytes(name + ".jdt"), readBytes(name + ".jdx")};
}

bool sameMessage(const heraldo::StoredMessage& a, const heraldo::StoredMessage& b) {
  const heraldo::MessageHeader &x = a.header, &y = b.header;
  return a.number == b.number && a.control == b.control && a.text == b.text &&
         x.attributes == y.attributes && x.from == y.from && x.to == y.to && x.subject == y.subject &&
         x.origin == y.origin && x.destination == y.destination && x.written == y.written &&
         x.arrived == y.arrived && x.dateText == y.dateText;
}

// Appends one message; false when the writer refuses the base.
bool append(const std::string& name, const std::string& subject, const std::string& text) {
  using namespace heraldo;
  MessageBase base;
  AreaOptions options;
  options.jamLockPatience = std::chrono::milliseconds(0);
  auto area = base.openArea(name, OpenMode::Existing, AreaType::Jam, options);
  if (!area) return false;
  auto message = (*area)->openNewMessage();
  if (!message) return false;
  MessageHeader header;
  header.attributes = kAttrLocal;
  header.from = "Joe Sysop";
  header.to = "All";
  header.subject = subject;
  header.origin = header.destination = NetAddress{2, 244, 1234, 0};
  header.written = packStamp(7, 3, 15, 14, 5, 9);
  header.dateText = "07 Mar 95  14:05:09";
  const std::string control = std::string("\x01MSGID: 2:244/1234 0123abcd\x01" "CHRS: CP437 2") + '\0';
  const auto total = static_cast<std::uint32_t>(text.size());
  CHECK((*message)->write(WriteCall{false, &header, {}, total, control}));
  CHECK((*message)->write(WriteCall{true, nullptr, text, total, {}}));
  bool stored = bool((*message)->close());
  (*message).reset();
  (*area)->close();
  return stored;
}

// What a refused append may change: the counters at 8-15 of the base header,
// and only by a repair that raises the count of active messages.
bool keptAllOnRefusal(const Files& before, const Files& after) {
  if (after == before) return true;
  if (after.text != before.text || after.index != before.index ||
      after.header.size() != before.header.size() || before.header.size() < 16 ||
      after.header.compare(16, std::string::npos, before.header, 16, std::string::npos) != 0 ||
      after.header.compare(0, 8, before.header, 0, 8) != 0)
    return false;
  auto activeOf = [](const std::string& header) {
    return heraldo::getU32(reinterpret_cast<const std::uint8_t*>(header.data()) + 12);
  };
  return activeOf(after.header) > activeOf(before.header);
}

// What an append may change: bytes 8-15 of the base header, and the end of
// the index from its last whole record on.
bool keptAllItHad(const Files& before, const Files& after) {
  auto prefix = [](const std::string& old, const std::string& now, std::size_t from, std::size_t to) {
    return now.size() >= old.size() && now.compare(from, to - from, old, from, to - from) == 0;
  };
  std::size_t wholeIndex = before.index.size() / 8 * 8;
  return prefix(before.header, after.header, 0, std::min<std::size_t>(8, before.header.size())) &&
         (before.header.size() <= 16 || prefix(before.header, after.header, 16, before.header.size())) &&
         prefix(before.text, after.text, 0, before.text.size()) &&
         after.index.size() == wholeIndex + 8 && prefix(before.index, after.index, 0, wholeIndex);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  if (size < 4) return 0;
  const std::size_t headerLength = std::min<std::size_t>(data[0] | data[1] << 8, size - 4);
  const std::size_t textLength = std::min<std::size_t>(data[2] | data[3] << 8, size - 4 - headerLength);
  const std::string name = scratchDir() + "/base";
  writeBytes(name + ".jhr", data + 4, headerLength);
  writeBytes(name + ".jdt", data + 4 + headerLength, textLength);
  writeBytes(name + ".jdx", data + 4 + headerLength + textLength, size - 4 - headerLength - textLength);
  writeBytes(name + ".jlr", data, 0);

  Result<std::vector<StoredMessage>> read = readJamBase(name);
  const bool readable = read.isOk();
  const std::vector<StoredMessage> before = readable ? *read : std::vector<StoredMessage>{};
  const std::string subjects[] = {"first added", "second added"};
  const std::string texts[] = {"text one\r", "text two\r"};
  std::size_t added = 0;
  for (; added < 2; ++added) {
    const Files old = readFiles(name);
    if (!append(name, subjects[added], texts[added])) {
      CHECK(keptAllOnRefusal(old, readFiles(name)));
      break;
    }
    const Files now = readFiles(name);
    CHECK(keptAllItHad(old, now));
    CHECK(now.text.size() == old.text.size() + texts[added].size());
  }
  if (added == 0 || !readable) return 0;
  Result<std::vector<StoredMessage>> readAfter = readJamBase(name);
  CHECK(readAfter.isOk());
  const std::vector<StoredMessage>& after = *readAfter;
  CHECK(after.size() == before.size() + added);
  for (std::size_t i = 0; i < before.size(); ++i) CHECK(sameMessage(before[i], after[i]));
  for (std::size_t k = 0; k < added; ++k) {
    const StoredMessage& m = after[before.size() + k];
    CHECK(m.header.subject == subjects[k] && m.text == texts[k]);
    CHECK(m.control == "\x01MSGID: 2:244/1234 0123abcd\x01" "CHRS: CP437 2");
  }
  return 0;
}
