/*
 * Reads a JAM base in index order and hands each message not marked deleted to a visitor. Opening
 * the three files records their sizes, which the later bound checks rely on, so opening and the
 * base header come before the messages. Each index record leads to a message header, and that to
 * its subfields and text, with the ranges checked before the bytes are read. The first failure
 * ends the walk, but messages already visited have been handed over by then.
 */
#include <algorithm>
#include <vector>

#include "msgbase/area_reader.h"
#include "msgbase/failure.h"
#include "msgbase/jam_base_header.h"
#include "msgbase/jam_index.h"
#include "msgbase/jam_message.h"
#include "msgbase/jam_message_header.h"
#include "msgbase/jam_names.h"
#include "platform/shared_file.h"

namespace heraldo {
namespace {

// Index records read at a time: 32 KiB.
constexpr std::uint64_t kRecordsPerRead = 4096;

// Opens one of the base's three files and takes its size.
bool openForReading(SharedFile& file, const std::string& path, std::uint64_t& size, ReadProblem& problem) {
  if (!file.open(path, SharedFile::Mode::Read)) return problem.cannotOpen(path, file.lastError());
  return file.size(size) || problem.fail("cannot read the size of " + path);
}

class JamReader {
 public:
  explicit JamReader(const std::string& name) : problem_("JAM base " + name), files_(jamFileNames(name)) {}

  Status visit(const MessageVisitor& visitor) {
    // The chain stops at the first step that fails, and that step has already put its reason in
    // problem_.
    if (!(openFiles() && readBaseHeader() && readMessages(visitor))) return problem_.failure();
    return Status::ok();
  }

 private:
  bool openFiles() {
    return openForReading(header_, files_.header, headerSize_, problem_) &&
           openForReading(text_, files_.text, textSize_, problem_) &&
           openForReading(index_, files_.index, indexSize_, problem_);
  }

  bool readBaseHeader() {
    std::uint8_t bytes[kJamBaseHeaderSize];
    if (headerSize_ < sizeof bytes || !header_.readAt(0, bytes, sizeof bytes))
      return problem_.damaged("base header cut short");
    base_ = decodeJamBaseHeader(bytes);
    if (base_.signature != kJamSignature) return problem_.damaged("base header signature missing");
    return true;
  }

  bool readMessages(const MessageVisitor& visitor) {
    // The division leaves out a partial record at the end, which is judged after the loop.
    const std::uint64_t records = indexSize_ / kJamIndexRecordSize;
    std::vector<std::uint8_t> index;
    // Counts the messages handed over, for the check after the loop. An index of 20 bytes has two
    // whole records and 4 bytes over: with both messages active, a base header count of 2 is
    // accepted and a count of 3 is damage.
    std::uint64_t active = 0;
    for (std::uint64_t first = 0; first < records; first += kRecordsPerRead) {
      // The last block may be short: 5000 records are read as 4096 and then 904.
      const std::uint64_t count = std::min(kRecordsPerRead, records - first);
      index.resize(count * kJamIndexRecordSize);
      if (!index_.readAt(first * kJamIndexRecordSize, index.data(), index.size()))
        return problem_.damaged("index file cut short");
      for (std::uint64_t i = 0; i < count; ++i) {
        JamIndexRecord record = decodeJamIndexRecord(index.data() + i * kJamIndexRecordSize);
        // An empty record is skipped but keeps its position, so the numbers of later messages do
        // not shift.
        if (record.holdsNoMessage()) continue;
        if (!readMessage(first + i, record.headerOffset, visitor, active)) return false;
      }
    }
    // A record cut short at the end is a writer's, stopped before it counted
    // the message; when the count includes it, a stored message lost it.
    if (indexSize_ % kJamIndexRecordSize != 0 && base_.activeMsgs > active)
      return problem_.damaged("the index file ends inside the record of a message the base header counts");
    return true;
  }

  bool readMessage(std::uint64_t position, std::uint32_t offset, const MessageVisitor& visitor,
                   std::uint64_t& active) {
    const std::string which = "index record " + std::to_string(position) + " (header at offset " +
                              std::to_string(offset) + ")";
    std::uint8_t fixed[kJamMessageHeaderSize];
    // The sum is made in 64 bits. In 32 bits an offset of 0xFFFFFFFF plus 76 would wrap to 75 and
    // pass. An offset below the base header size would point into the base header itself.
    if (offset < kJamBaseHeaderSize || offset + std::uint64_t{kJamMessageHeaderSize} > headerSize_ ||
        !header_.readAt(offset, fixed, sizeof fixed))
      return problem_.damaged(which + " points outside the header file");
    JamMessageHeader header = decodeJamMessageHeader(fixed);
    if (header.signature != kJamSignature) return problem_.damaged(which + ": no message header there");
    const std::uint64_t subfieldsAt = offset + std::uint64_t{kJamMessageHeaderSize};
    // The subtraction cannot wrap, because the check above put subfieldsAt within the file.
    // Testing before the string is made also keeps a damaged length from asking for more memory
    // than the file's size.
    if (header.subfieldLen > headerSize_ - subfieldsAt)
      return problem_.damaged(which + ": subfields reach past the end of the header file");
    std::string subfieldBytes(header.subfieldLen, '\0');
    std::vector<JamSubfield> subfields;
    if ((!subfieldBytes.empty() && !header_.readAt(subfieldsAt, subfieldBytes.data(), subfieldBytes.size())) ||
        !decodeJamSubfields(subfieldBytes, subfields))
      return problem_.damaged(which + ": a subfield reaches past SubfieldLen");
    if (std::uint64_t{header.offset} + header.txtLen > textSize_)
      return problem_.damaged(which + ": text reaches past the end of the text file");
    std::string text(header.txtLen, '\0');
    if (!text.empty() && !text_.readAt(header.offset, text.data(), text.size()))
      return problem_.damaged(which + ": text cannot be read");
    // Tested only after the checks above, so damage in a deleted message still fails the read. A
    // deleted message is neither counted nor visited.
    if (header.attribute & kJamAttrDeleted) return true;
    ++active;
    // With a base number of 1, the record at position 4 is message 5.
    const std::uint64_t number = base_.baseMsgNum + position;
    StoredMessage message =
        storedMessageOf(static_cast<std::uint32_t>(number), header, subfields, std::move(text));
    // The visitor gets a message it may change or move from, as nothing here uses it afterwards.
    visitor(message);
    return true;
  }

  ReadProblem problem_;
  JamFileNames files_;
  SharedFile header_, text_, index_;
  std::uint64_t headerSize_ = 0, textSize_ = 0, indexSize_ = 0;
  JamBaseHeader base_;
};

}  // namespace

Status visitJamBase(std::string_view name, const MessageVisitor& visitor) {
  return JamReader(std::string(name)).visit(visitor);
}

// On failure only the status is returned and the messages gathered so far are discarded; a caller
// who wants those must use visitJamBase.
Result<std::vector<StoredMessage>> readJamBase(std::string_view name) {
  std::vector<StoredMessage> messages;
  Status read = visitJamBase(name, [&](StoredMessage& m) { messages.push_back(std::move(m)); });
  if (!read) return read;
  return messages;
}

}  // namespace heraldo
