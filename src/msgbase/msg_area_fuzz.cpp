// Fuzz target: a *.MSG area made from the input, opened for appending.
// Input: entries of one name byte (which file, from a small table of
// message and other names), a 16-bit length and the file's bytes.
//
// Checked: one message appended reads back last, under the number one above
// the highest present, never 1 (2 in an area without any); every earlier message
// reads back as before and every file present before keeps its bytes. When
// the message cannot be stored, the directory is left exactly as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/message_base.h"
#include "msgbase/msg_file_names.h"

#include "fuzz_check.h"

namespace {

namespace fs = std::filesystem;

const std::string& scratchDir() { return heraldo::fuzz::scratchDir("msg"); }

// Names a message directory may hold; "7.msg/" is a directory.
const char* const kNames[] = {
    "1.msg",  "2.msg",     "3.MSG",          "10.msg",         "0012.msg",  "99.Msg",
    "0.msg",  "lastread",  "foo.msg",        "12.msg.bak",     ".hidden",   "7.msg/",
    "4.msg",  "5.msg",     "4294967294.msg", "4294967295.msg", "99999999999999999999.msg",
};
constexpr std::size_t kNameCount = sizeof kNames / sizeof kNames[0];

std::map<std::string, std::string> directoryFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (entry.is_directory()) {
      files[name + "/"] = "";
      continue;
    }
    std::string bytes;
    if (std::FILE* f = std::fopen(entry.path().c_str(), "rb")) {
      char buf[4096];
      while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) bytes.append(buf, n);
      std::fclose(f);
    }
    files[name] = bytes;
  }
  return files;
}

bool sameMessage(const heraldo::StoredMessage& a, const heraldo::StoredMessage& b) {
  const heraldo::MessageHeader &x = a.header, &y = b.header;
  return a.number == b.number && a.control == b.control && a.text == b.text &&
         x.attributes == y.attributes && x.from == y.from && x.to == y.to && x.subject == y.subject &&
         x.origin == y.origin && x.destination == y.destination && x.written == y.written &&
         x.arrived == y.arrived && x.replyTo == y.replyTo && x.dateText == y.dateText;
}

heraldo::MessageHeader newHeader() {
  heraldo::MessageHeader h;
  h.attributes = heraldo::kAttrLocal;
  h.from = "Joe Sysop";
  h.to = "All";
  h.subject = "New files";
  h.origin = h.destination = heraldo::NetAddress{0, 244, 1234, 0};
  h.dateText = "07 Mar 95  14:05:09";
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  const std::string dir = scratchDir() + "/area";
  fs::remove_all(dir);
  fs::create_directory(dir);
  for (std::size_t at = 0; at + 3 <= size;) {
    std::string name = kNames[data[at] % kNameCount];
    std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
    if (name.back() == '/') {
      fs::create_directory(dir + "/" + name);
    } else if (std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb")) {
      std::fwrite(data + at + 3, 1, length, f);
      std::fclose(f);
    }
    at += 3 + length;
  }

  Result<std::vector<StoredMessage>> read = readMsgArea(dir);
  // A directory named like a message file is no message: the area is
  // refused, naming it, rather than read around it.
  if (fs::is_directory(dir + "/7.msg")) {
    CHECK(!read.isOk());
    return 0;
  }
  CHECK(read.isOk());
  const std::vector<StoredMessage>& before = *read;
  const std::map<std::string, std::string> filesBefore = directoryFiles(dir);
  std::uint64_t highest = 0;
  for (const auto& [name, bytes] : filesBefore) {
    std::string bare = name.back() == '/' ? name.substr(0, name.size() - 1) : name;
    if (auto n = msgFileNumber(bare)) highest = std::max(highest, *n);
  }

  MessageBase base;
  auto area = base.openArea(dir, OpenMode::Existing, AreaType::Msg);
  CHECK(area.isOk());
  auto message = (*area)->openNewMessage();
  CHECK(message.isOk());
  const MessageHeader header = newHeader();
  const std::string control = std::string("\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2") + '\0';
  const std::string text = "New files\rline two\r";
  const auto total = static_cast<std::uint32_t>(text.size());
  CHECK((*message)->write(WriteCall{false, &header, {}, total, control}));
  CHECK((*message)->write(WriteCall{true, nullptr, text, total, {}}));
  const bool stored = bool((*message)->close());
  (*message).reset();
  (*area)->close();

  std::map<std::string, std::string> filesAfter = directoryFiles(dir);
  const std::uint64_t number = highest >= 1 ? highest + 1 : 2;
  if (!stored) {
    CHECK(number > 0xFFFFFFFFu);  // the only refusal a sound directory gives
    CHECK(filesAfter == filesBefore);
    return 0;
  }
  const std::string newName = msgFileName(number);
  CHECK(filesBefore.count(newName) == 0 && filesAfter.count(newName) == 1);
  filesAfter.erase(newName);
  CHECK(filesAfter == filesBefore);

  Result<std::vector<StoredMessage>> readAfter = readMsgArea(dir);
  CHECK(readAfter.isOk());
  const std::vector<StoredMessage>& after = *readAfter;
  CHECK(after.size() == before.size() + 1);
  for (std::size_t i = 0; i < before.size(); ++i) CHECK(sameMessage(before[i], after[i]));
  const StoredMessage& added = after.back();
  CHECK(added.number == number && added.text == text);
  CHECK(added.control == control.substr(0, control.size() - 1));
  CHECK(added.header.subject == header.subject && added.header.from == header.from);
  return 0;
}
