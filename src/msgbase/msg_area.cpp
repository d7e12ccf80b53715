/*
 * Appends new messages to a directory of numbered files. An opened area hands out a message object
 * whose file is opened at once; the writes gather in its pending state, and closing it turns them
 * into bytes and links the file under the next number. The directory listing is the only record of
 * which numbers are taken, so writers share no counter. An adapter at the end of the anonymous
 * namespace offers this area and the reader's functions through the common base-kind interface.
 */
#include "msgbase/msg_area.h"

#include <string>

#include "msgbase/control_info.h"
#include "msgbase/failure.h"
#include "msgbase/msg_file_names.h"
#include "platform/dir_names.h"
#include "platform/shared_file.h"

namespace heraldo {
namespace {

constexpr int kNumberAttempts = 10;

// Stops at one character, so "/" remains the root; an empty name stays empty.
std::string withoutTrailingSeparators(std::string_view name) {
  std::string dir(name);
  while (dir.size() > 1 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return dir;
}

class MsgFileMessage : public NewMessage {
 public:
  explicit MsgFileMessage(const MsgArea& area) : area_(area) {}

  // Has to succeed before close(), which writes into and links file_; openNewMessage() sees to
  // that.
  Status open() {
    int error = 0;
    if (file_.open(area_.directory(), error, area_.fileMethod())) return Status::ok();
    return baseFailure(failureText("cannot create a file in " + area_.directory(), error));
  }

  Status close() override {
    // No write was accepted, as the first one must bring a header. There is nothing to store, and
    // closing still counts as success.
    if (!pending_.hasHeader()) {
      file_.discard();
      return Status::ok();
    }
    std::string bytes = msgFileBytes(pending_.header(), pending_.control(), pending_.text());
    // The bytes go in before a number is chosen, so a failed write returns without any N.msg
    // having appeared.
    if (!file_.write(bytes.data(), bytes.size()))
      return baseFailure("cannot write a new message in " + area_.directory());
    return linkUnderNextNumber();
  }

 private:
  // linkAs() decides between competing writers. If two see 5.msg as the highest, both try 6.msg;
  // the loser gets NameTaken, lists again, finds 6 and tries 7.
  Status linkUnderNextNumber() {
    for (int attempt = 0; attempt < kNumberAttempts; ++attempt) {
      // One reading of the directory, keeping only the highest number (and
      // its file's name, for the message when no number is left), so that
      // nothing but that reading grows with the area.
      std::uint64_t highest = 0;
      std::string highestName;
      auto note = [&](std::string_view name) {
        // A lone 0.msg is not noted, which leaves highestName empty; the name is used only when
        // the highest number is at the limit.
        if (auto n = msgFileNumber(name); n && *n > highest) {
          highest = *n;
          highestName = name;
        }
      };
      if (!visitNames(area_.directory(), note)) return baseFailure("cannot list " + area_.directory());
      // Echomail tossers keep 1.msg as their high-water mark and never
      // export it, so no new message is ever numbered 1 (an empty area, or
      // one holding only 0.msg, continues at 2).
      std::uint64_t number = highest >= 1 ? highest + 1 : 2;
      // msgFileNumber() caps at 4294967295, so that file, or one with a longer number, gives
      // 4294967296 here and is refused, while 4294967294.msg still allows one more. The 64-bit
      // type keeps the sum from wrapping to 0.
      if (number > 0xFFFFFFFFu)
        return baseFailure("no message number left in " + area_.directory() + ": " + highestName +
                           " holds the highest number a *.MSG file can have");
      int error = 0;
      switch (file_.linkAs(msgFileName(number), error)) {
        case NewFile::LinkResult::Linked:
          return Status::ok();
        case NewFile::LinkResult::NameTaken:
          continue;  // another writer took the number a moment ago
        case NewFile::LinkResult::Failed:
          return baseFailure(failureText("cannot store " + msgFileName(number) + " in " + area_.directory(),
                                         error));
      }
    }
    return baseFailure("every new message number in " + area_.directory() +
                       " was taken by another writer " + std::to_string(kNumberAttempts) + " times");
  }

  // Held by reference: the area must outlive the message, because close() asks it for the
  // directory.
  const MsgArea& area_;
  NewFile file_;
};

class MsgKind : public BaseKind {
 public:
  std::string_view label() const override { return "*.MSG"; }
  bool namedByStem() const override { return false; }
  Result<std::unique_ptr<Area>> open(std::string_view name, OpenMode mode,
                                     const AreaOptions& options) const override {
    return MsgArea::open(name, mode, options);
  }
  // Only the path's kind counts, so an empty directory is Readable too.
  Presence presence(std::string_view name) const override {
    return pathKind(name) == PathKind::Directory ? Presence::Readable : Presence::Absent;
  }
  Result<std::vector<StoredMessage>> read(std::string_view name) const override {
    return readMsgArea(name);
  }
  Status visit(std::string_view name, const MessageVisitor& visitor) const override {
    return visitMsgArea(name, visitor);
  }
};

}  // namespace

const BaseKind& msgAreaKind() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const MsgKind kind;
  return kind;
}

Result<std::unique_ptr<Area>> MsgArea::open(std::string_view name, OpenMode mode,
                                            const AreaOptions& options) {
  std::string dir = withoutTrailingSeparators(name);
  switch (pathKind(dir)) {
    case PathKind::Directory:
      break;
    case PathKind::Other:
      return baseFailure(dir + " is not a directory");
    case PathKind::Missing: {
      int error = 0;
      if (mode != OpenMode::CreateIfNeeded) return baseFailure(dir + " does not exist");
      if (!makeDirectory(dir, error))
        return baseFailure(failureText("cannot create directory " + dir, error));
      break;
    }
  }
  // The constructor is private, out of reach of std::make_unique, hence the plain new.
  return std::unique_ptr<Area>(new MsgArea(dir, options.msgFileMethod));
}

Result<std::unique_ptr<NewMessage>> MsgArea::openNewMessage() {
  auto message = std::make_unique<MsgFileMessage>(*this);
  if (Status opened = message->open(); !opened) return opened;
  return std::unique_ptr<NewMessage>(std::move(message));
}

// Zone and point are dropped for want of a field; timesRead, cost, replyTo and nextReply keep
// their zero defaults.
MsgFileHeader msgFileHeaderOf(const MessageHeader& h) {
  MsgFileHeader m;
  m.from = h.from;
  m.to = h.to;
  m.subject = h.subject;
  m.dateText = h.dateText;
  m.destNode = h.destination.node;
  m.origNode = h.origin.node;
  m.origNet = h.origin.net;
  m.destNet = h.destination.net;
  m.written = h.written;
  m.arrived = h.arrived;
  // The file has room for 16 attribute bits; higher ones are cut off, so 0x10100 is stored as
  // 0x0100.
  m.attributes = static_cast<std::uint16_t>(h.attributes & 0xFFFF);
  return m;
}

std::string msgFileBytes(const MessageHeader& header, std::string_view control,
                         std::string_view text) {
  MsgFileHeaderBytes head = encodeMsgFileHeader(msgFileHeaderOf(header));
  // The size is passed explicitly because the header contains zero bytes, at which a plain C
  // string would end.
  std::string bytes(reinterpret_cast<const char*>(head.data()), head.size());
  // No INTL/FMPT/TOPT lines: the address travels in the MSGID and origin
  // line, and a tosser would pass a stray INTL line on to every downlink.
  bytes += controlToKludgeLines(control);
  bytes += text;
  bytes += '\0';  // FTS-0001 stores the text NUL-terminated
  return bytes;
}

}  // namespace heraldo
