// Fuzz target: any hand-off file, read as heraldow reads it, and its first
// messages stored the way heraldow stores them (into scratch areas of the
// type each record names, in place of the record's path).
//
// Checked: the reader yields exactly the whole 382-byte records of the file,
// each with the text up to its NUL or the file's end; and what is stored
// reads back: header fields cut to their widths, the control information,
// and the text whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <string_view>
#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/base_kind.h"
#include "msgbase/message_base.h"
#include "heraldow/handoff_reader.h"
#include "heraldow/message_from_record.h"

#include "fuzz_check.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMessagesStored = 3;

const std::string& scratchDir() { return heraldo::fuzz::scratchDir("handoff"); }

struct Reference {
  heraldo::HandoffBytes record;
  std::string text;
};

// The messages of the file by its layout alone.
std::vector<Reference> referenceMessages(const std::uint8_t* data, std::size_t size) {
  std::vector<Reference> messages;
  std::size_t at = 0;
  while (size - at >= heraldo::kHandoffRecordSize) {
    Reference m;
    std::copy(data + at, data + at + heraldo::kHandoffRecordSize, m.record.begin());
    at += heraldo::kHandoffRecordSize;
    std::size_t end = at;
    while (end < size && data[end] != 0) ++end;
    m.text.assign(reinterpret_cast<const char*>(data + at), end - at);
    at = end < size ? end + 1 : end;
    messages.push_back(std::move(m));
  }
  return messages;
}

bool sameRecord(const heraldo::HandoffRecord& a, const heraldo::HandoffRecord& b) {
  return a.sender == b.sender && a.addressee == b.addressee && a.subject == b.subject &&
         a.control == b.control && a.dateText == b.dateText && a.zone == b.zone && a.net == b.net &&
         a.node == b.node && a.day == b.day && a.month == b.month && a.year == b.year &&
         a.second == b.second && a.minute == b.minute && a.hour == b.hour && a.areaPath == b.areaPath;
}

// As heraldow stores one message: header write, text write, close.
void store(heraldo::MessageBase& base, const heraldo::HandoffRecord& record, const std::string& text,
           const std::string& area, heraldo::AreaType type) {
  using namespace heraldo;
  auto opened = base.openArea(area, OpenMode::CreateIfNeeded, type);
  CHECK(opened.isOk());
  auto message = (*opened)->openNewMessage();
  CHECK(message.isOk());
  MessageHeader header = headerRecordOf(record);
  std::string control = record.control + '\0';
  auto total = static_cast<std::uint32_t>(text.size());
  CHECK((*message)->write(WriteCall{false, &header, {}, total, control}));
  CHECK((*message)->write(WriteCall{true, nullptr, text, total, {}}));
  CHECK((*message)->close());
  (*opened)->close();
}

// The control lines a *.MSG file gives back: every non-empty piece between
// SOHs, each with its SOH.
std::string msgControl(std::string_view control) {
  std::string lines;
  std::size_t pos = 0;
  for (;;) {
    std::size_t next = control.find('\x01', pos);
    std::string_view piece = control.substr(pos, next == std::string_view::npos ? next : next - pos);
    if (!piece.empty()) lines += '\x01' + std::string(piece);
    if (next == std::string_view::npos) return lines;
    pos = next + 1;
  }
}

// Whether a *.MSG reader would take the start of the text for part of the
// control lines: an SOH, or (after control lines) the LF of a CR LF.
bool startsLikeKludge(std::string_view text, std::string_view control) {
  if (text.empty()) return false;
  return text[0] == '\x01' || (text[0] == '\n' && !msgControl(control).empty());
}

void checkReadBack(const heraldo::StoredMessage& stored, const heraldo::HandoffRecord& record,
                   const std::string& text, heraldo::AreaType type) {
  using namespace heraldo;
  const MessageHeader& h = stored.header;
  if (type == AreaType::Jam) {
    // JAM names are subfields with room for the record's whole fields; JAM
    // has no date text, keeps control lines as subfields of their own kinds
    // and has its own attribute word.
    CHECK(h.from == record.sender && h.to == record.addressee && h.subject == record.subject);
    CHECK(stored.text == text);
    return;
  }
  CHECK(h.from == record.sender.substr(0, 35) && h.to == record.addressee.substr(0, 35));
  CHECK(h.subject == record.subject.substr(0, 71));
  CHECK(h.dateText == record.dateText.substr(0, 19));
  CHECK((h.attributes & kAttrLocal) != 0);
  const MessageHeader expected = headerRecordOf(record);
  CHECK(h.written == expected.written && h.arrived == expected.written);
  CHECK(h.origin.net == record.net && h.origin.node == record.node);
  if (type == AreaType::Squish) {
    CHECK(h.origin == expected.origin && h.destination == expected.destination);
    CHECK(stored.control == record.control && stored.text == text);
  } else if (record.control.find('\r') == std::string::npos && !startsLikeKludge(text, record.control)) {
    // A *.MSG file keeps control lines in its text, ended by CR: only
    // control information without CR, and a text that does not itself begin
    // like a control line, come back apart exactly.
    CHECK(stored.control == msgControl(record.control) && stored.text == text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  const std::string dir = scratchDir();
  const std::string path = dir + "/handoff";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  const std::vector<Reference> expected = referenceMessages(data, size);
  HandoffReader reader;
  CHECK(reader.open(path));
  std::vector<std::pair<HandoffRecord, std::string>> messages;
  HandoffRecord record;
  std::string text;
  while (reader.next(record, text)) {
    CHECK(messages.size() < expected.size());
    const Reference& ref = expected[messages.size()];
    CHECK(sameRecord(record, decodeHandoffRecord(ref.record)) && text == ref.text);
    CHECK(record.sender.size() <= 36 && record.subject.size() <= 72 && record.areaPath.size() <= 100);
    // Encoding what was read gives the same record again (fields cut to
    // their widths less the NUL).
    HandoffRecord again = decodeHandoffRecord(encodeHandoffRecord(record));
    CHECK(again.sender == record.sender.substr(0, 35) && again.areaPath == record.areaPath.substr(0, 99));
    messages.emplace_back(record, text);
  }
  CHECK(messages.size() == expected.size());

  // Each message into a scratch area of the type its path names.
  fs::remove_all(dir + "/msg");
  fs::remove(dir + "/sq.sqd");
  fs::remove(dir + "/sq.sqi");
  for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"}) fs::remove(dir + "/jam" + ext);
  MessageBase base;
  std::vector<std::size_t> toMsg, toSquish, toJam;
  for (std::size_t i = 0; i < messages.size() && i < kMessagesStored; ++i) {
    const auto& [r, t] = messages[i];
    AreaPath target = areaPathOf(r.areaPath);
    switch (target.type) {
      case AreaType::Squish:
        store(base, r, t, dir + "/sq", target.type);
        toSquish.push_back(i);
        break;
      case AreaType::Jam:
        store(base, r, t, dir + "/jam", target.type);
        toJam.push_back(i);
        break;
      case AreaType::Msg:
        store(base, r, t, dir + "/msg", target.type);
        toMsg.push_back(i);
        break;
    }
  }
  CHECK(base.stop() == 0);
  std::vector<StoredMessage> stored;
  // Every message of the area, none when it cannot be read.
  auto readBack = [](AreaType type, const std::string& area) {
    Result<std::vector<StoredMessage>> read = baseKindOf(type).read(area);
    return read ? *read : std::vector<StoredMessage>{};
  };
  if (!toSquish.empty()) {
    stored = readBack(AreaType::Squish, dir + "/sq");
    CHECK(stored.size() == toSquish.size());
    for (std::size_t k = 0; k < stored.size(); ++k)
      checkReadBack(stored[k], messages[toSquish[k]].first, messages[toSquish[k]].second, AreaType::Squish);
  }
  if (!toJam.empty()) {
    stored = readBack(AreaType::Jam, dir + "/jam");
    CHECK(stored.size() == toJam.size());
    for (std::size_t k = 0; k < stored.size(); ++k)
      checkReadBack(stored[k], messages[toJam[k]].first, messages[toJam[k]].second, AreaType::Jam);
  }
  if (!toMsg.empty()) {
    stored = readBack(AreaType::Msg, dir + "/msg");
    CHECK(stored.size() == toMsg.size());
    for (std::size_t k = 0; k < stored.size(); ++k)
      checkReadBack(stored[k], messages[toMsg[k]].first, messages[toMsg[k]].second, AreaType::Msg);
  }
  return 0;
}
