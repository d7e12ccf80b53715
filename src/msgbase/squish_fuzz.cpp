// Fuzz target: a Squish base made from the input, opened for appending.
// Input: a 16-bit length n, then n bytes of name.sqd, then name.sqi.
//
// Checked: a base the writer opens is one the reader accepts; two messages
// appended read back last, in order, with every earlier message as before.
// A base the writer refuses (at "open area" or at "open message") is left
// byte for byte as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/message_base.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok) {
  if (!ok) std::abort();
}

const std::string& scratchDir() {
  static std::string dir = [] {
    std::string pattern = fs::is_directory("/dev/shm") ? "/dev/shm/heraldo-fuzz-squish-XXXXXX"
                                                       : "/tmp/heraldo-fuzz-squish-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return std::string(::mkdtemp(name.data()) ? name.data() : "/tmp");
  }();
  return dir;
}

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

std::string readBytes(const std::string& path) {
  std::string bytes;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) bytes.append(buf, n);
    std::fclose(f);
  }
  return bytes;
}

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
  MessageBase base(StartRecord{0, 2});
  std::string why;
  auto area = base.openArea(name, OpenMode::Existing, AreaType::Squish, &why);
  if (!area) return false;
  auto message = area->openNewMessage(&why);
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
  check(message->write(WriteCall{false, &header, {}, total, control}, &why));
  check(message->write(WriteCall{true, nullptr, text, total, {}}, &why));
  bool stored = message->close(&why);
  message.reset();
  area->close();
  return stored;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace heraldo;
  if (size < 2) return 0;
  const std::size_t dataLength = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
  const std::string name = scratchDir() + "/base";
  writeBytes(name + ".sqd", data + 2, dataLength);
  writeBytes(name + ".sqi", data + 2 + dataLength, size - 2 - dataLength);
  const std::string sqd = readBytes(name + ".sqd"), sqi = readBytes(name + ".sqi");

  std::vector<StoredMessage> before, after;
  std::string why;
  const bool readable = readSquishBase(name, before, &why);
  if (!append(name, "first added", "text one\r")) {
    check(readBytes(name + ".sqd") == sqd && readBytes(name + ".sqi") == sqi);
    return 0;
  }
  check(readable);
  check(append(name, "second added", "text two\r"));
  check(readSquishBase(name, after, &why));
  check(after.size() == before.size() + 2);
  for (std::size_t i = 0; i < before.size(); ++i) check(sameMessage(before[i], after[i]));
  const StoredMessage& first = after[before.size()];
  const StoredMessage& second = after[before.size() + 1];
  check(first.header.subject == "first added" && first.text == "text one\r");
  check(second.header.subject == "second added" && second.text == "text two\r");
  check(second.header.umsgid > first.header.umsgid);
  return 0;
}
