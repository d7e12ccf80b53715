#include <algorithm>

#include "msgbase/area_reader.h"
#include "msgbase/control_info.h"
#include "msgbase/failure.h"
#include "msgbase/msg_file_header.h"
#include "msgbase/msg_file_names.h"
#include "platform/binary_file.h"
#include "platform/dir_names.h"

namespace heraldo {
namespace {

// False with `error` set when the file cannot be opened (a FIFO or anything
// else that is no regular file is refused, never waited on).
bool readWholeBinary(const std::string& path, std::string& bytes, int& error) {
  BinaryFile file;
  if (!file.open(path, BinaryFile::Mode::Read)) {
    error = file.error();
    return false;
  }
  bytes.clear();
  char buf[65536];
  while (std::size_t n = file.read(buf, sizeof buf)) bytes.append(buf, n);
  return true;
}

MessageHeader messageHeaderOf(const MsgFileHeader& m) {
  MessageHeader h;
  h.attributes = m.attributes;
  h.from = m.from;
  h.to = m.to;
  h.subject = m.subject;
  h.origin.net = m.origNet;
  h.origin.node = m.origNode;
  h.destination.net = m.destNet;
  h.destination.node = m.destNode;
  h.written = m.written;
  h.arrived = m.arrived;
  h.replyTo = m.replyTo;
  h.dateText = m.dateText;
  return h;
}

}  // namespace

Result<std::vector<StoredMessage>> readMsgArea(std::string_view dirView) {
  std::string dir(dirView);
  while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  std::vector<StoredMessage> messages;
  std::vector<std::string> names;
  if (pathKind(dir) != PathKind::Directory || !listNames(dir, names))
    return baseFailure(dir + " is not a readable directory");
  std::vector<std::pair<std::uint64_t, std::string>> files;
  for (const std::string& name : names) {
    if (auto n = msgFileNumber(name)) files.emplace_back(*n, name);
  }
  std::sort(files.begin(), files.end());
  for (const auto& [number, name] : files) {
    std::string bytes;
    int error = 0;
    if (!readWholeBinary(dir + "/" + name, bytes, error))
      return baseFailure(failureText("cannot read " + dir + "/" + name, error));
    if (bytes.size() < kMsgFileHeaderSize) continue;
    StoredMessage m;
    m.number = static_cast<std::uint32_t>(number);
    m.header = messageHeaderOf(decodeMsgFileHeader(reinterpret_cast<const std::uint8_t*>(bytes.data())));
    std::string_view text(bytes);
    text = text.substr(kMsgFileHeaderSize);
    text = text.substr(0, text.find('\0'));
    splitLeadingKludges(text, m.control, m.text);
    messages.push_back(std::move(m));
  }
  return messages;
}

}  // namespace heraldo
