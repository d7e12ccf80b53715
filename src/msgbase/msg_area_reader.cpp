/*
 * Reads a directory of numbered message files back into messages. A single walk over the names
 * loads each message file, decodes its header, cuts the text at the first NUL, splits off the
 * leading control lines and hands the result to a visitor in listing order. The vector-returning
 * reader collects through that same walk and then sorts by number.
 */
#include <algorithm>
#include <optional>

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

// Zone and point keep their defaults, since the file has no field for them: 1:100/200 comes back
// as 0:100/200.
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

Status visitMsgArea(std::string_view dirView, const MessageVisitor& visitor) {
  std::string dir(dirView);
  while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  if (pathKind(dir) != PathKind::Directory) return baseFailure(dir + " is not a readable directory");
  // The callback has no way to stop the listing, so after the first failure it ignores the
  // remaining names and that first error is returned. Messages visited earlier have already been
  // delivered.
  Status failed = Status::ok();
  std::string bytes;
  auto readOne = [&](std::string_view name) {
    std::optional<std::uint64_t> number = msgFileNumber(name);
    if (!failed || !number) return;
    const std::string path = dir + "/" + std::string(name);
    int error = 0;
    if (!readWholeBinary(path, bytes, error)) {
      failed = baseFailure(failureText("cannot read " + path, error));
      return;
    }
    // Too short to be a message: skipped without an error, though the writer still counts its
    // number. The decoder checks no length, so this test must come first.
    if (bytes.size() < kMsgFileHeaderSize) return;
    StoredMessage m;
    // Nothing is lost here, as msgFileNumber() caps its result at 32 bits.
    m.number = static_cast<std::uint32_t>(*number);
    m.header = messageHeaderOf(decodeMsgFileHeader(reinterpret_cast<const std::uint8_t*>(bytes.data())));
    std::string_view text(bytes);
    text = text.substr(kMsgFileHeaderSize);
    // Without a NUL, find() returns npos and the text runs to the end of the file.
    text = text.substr(0, text.find('\0'));
    splitLeadingKludges(text, m.control, m.text);
    visitor(m);
  };
  if (!visitNames(dir, readOne)) return baseFailure(dir + " is not a readable directory");
  return failed;
}

Result<std::vector<StoredMessage>> readMsgArea(std::string_view dir) {
  std::vector<StoredMessage> messages;
  Status read = visitMsgArea(dir, [&](StoredMessage& m) { messages.push_back(std::move(m)); });
  if (!read) return read;
  // Listing order is not numeric order; 10.msg may well come before 2.msg.
  std::sort(messages.begin(), messages.end(),
            [](const StoredMessage& a, const StoredMessage& b) { return a.number < b.number; });
  return messages;
}

}  // namespace heraldo
