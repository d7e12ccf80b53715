#include "msgbase/jam_area.h"

#include <cerrno>

#include "msgbase/jam_date.h"
#include "msgbase/jam_index.h"
#include "msgbase/jam_message_header.h"
#include "platform/byte_order.h"
#include "platform/clock.h"
#include "platform/dir_names.h"
#include "platform/host_path.h"
#include "platform/new_file.h"

namespace heraldo {
namespace {

void setWhy(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

std::string failureText(const std::string& what, int error) {
  return what + ": " + std::string(errorText(error));
}

JamBaseHeaderBytes newHeaderBytes() {
  LocalDateTime now = localNow();
  ClockReading reading{static_cast<unsigned>(now.year),  static_cast<unsigned>(now.month),
                       static_cast<unsigned>(now.day),   static_cast<unsigned>(now.hour),
                       static_cast<unsigned>(now.minute), static_cast<unsigned>(now.second)};
  return encodeJamBaseHeader(newJamBaseHeader(jamDateOf(reading)));
}

// The header file of a new base appears complete (all 1024 bytes) or not at
// all, and never replaces one that another program made meanwhile.
bool createHeaderFile(const std::string& path, std::string* why) {
  std::string host = hostPath(path);
  std::size_t slash = host.rfind('/');
  std::string dir = slash == std::string::npos ? "." : host.substr(0, slash == 0 ? 1 : slash);
  std::string file = slash == std::string::npos ? host : host.substr(slash + 1);
  NewFile header;
  int error = 0;
  if (!header.open(dir, error)) {
    setWhy(why, failureText("cannot create " + path, error));
    return false;
  }
  JamBaseHeaderBytes bytes = newHeaderBytes();
  if (!header.write(bytes.data(), bytes.size())) {
    setWhy(why, "cannot write " + path);
    return false;
  }
  if (header.linkAs(file, error) == NewFile::LinkResult::Failed) {
    setWhy(why, failureText("cannot create " + path, error));
    return false;
  }
  return true;
}

// An empty file, unless one exists (whatever it holds).
bool createEmptyFile(const std::string& path, std::string* why) {
  SharedFile file;
  if (file.open(path, SharedFile::Mode::CreateExclusive) || file.lastError() == EEXIST) return true;
  setWhy(why, failureText("cannot create " + path, file.lastError()));
  return false;
}

// The size of a file; -1 when it cannot be opened.
std::int64_t fileSize(const std::string& path) {
  SharedFile file;
  std::uint64_t size = 0;
  if (!file.open(path, SharedFile::Mode::Read) || !file.size(size)) return -1;
  return static_cast<std::int64_t>(size);
}

// Brings the files into being as the open mode allows. Text and index files
// come before the header file: a tosser that finds a header file opens all
// four and re-creates (empties) a base that lacks one.
bool createMissingFiles(const std::string& name, const JamFileNames& files, OpenMode mode,
                        std::string* why) {
  bool hasHeader = pathKind(files.header) != PathKind::Missing;
  bool hasText = pathKind(files.text) != PathKind::Missing;
  bool hasIndex = pathKind(files.index) != PathKind::Missing;
  if (!(hasHeader && hasText && hasIndex)) {
    if (mode != OpenMode::CreateIfNeeded) {
      setWhy(why, "JAM base " + name + " does not exist");
      return false;
    }
    // Missing files are made only while the base holds no message: a header
    // file of none or exactly the base header, empty text and index files.
    std::int64_t headerSize = hasHeader ? fileSize(files.header) : 0;
    bool empty = (headerSize == 0 || headerSize == static_cast<std::int64_t>(kJamBaseHeaderSize)) &&
                 (!hasText || fileSize(files.text) == 0) && (!hasIndex || fileSize(files.index) == 0);
    // Another writer may have made the base and stored in it between the
    // looks above. Writers never remove a file, so all three there now is a
    // base (its last-read file is made below if need be).
    const bool madeMeanwhile = pathKind(files.header) != PathKind::Missing &&
                               pathKind(files.text) != PathKind::Missing &&
                               pathKind(files.index) != PathKind::Missing;
    if (!empty && madeMeanwhile) return createEmptyFile(files.lastread, why);
    if (!empty) {
      const std::string& missing = !hasHeader ? files.header : !hasText ? files.text : files.index;
      setWhy(why, "damaged JAM base " + name + ": " + missing + " is missing");
      return false;
    }
    if (!hasText && !createEmptyFile(files.text, why)) return false;
    if (!hasIndex && !createEmptyFile(files.index, why)) return false;
    if (!createEmptyFile(files.lastread, why)) return false;
    if (!hasHeader && !createHeaderFile(files.header, why)) return false;
  }
  return createEmptyFile(files.lastread, why);
}

}  // namespace

class JamNewMessage : public NewMessage {
 public:
  JamNewMessage(JamArea& area, const JamBaseState& state) : area_(area), state_(state) {}
  ~JamNewMessage() override { area_.header_.unlockFirstByte(); }

  bool close(std::string* why) override {
    bool stored = !pending_.hasHeader() || store(why);
    area_.header_.unlockFirstByte();
    return stored;
  }

 private:
  SharedFile& fileOf(JamPlannedWrite::File file) {
    switch (file) {
      case JamPlannedWrite::File::Header: return area_.header_;
      case JamPlannedWrite::File::Text: return area_.text_;
      case JamPlannedWrite::File::Index: break;
    }
    return area_.index_;
  }
  const std::string& pathOf(JamPlannedWrite::File file) const {
    switch (file) {
      case JamPlannedWrite::File::Header: return area_.files_.header;
      case JamPlannedWrite::File::Text: return area_.files_.text;
      case JamPlannedWrite::File::Index: break;
    }
    return area_.files_.index;
  }

  bool store(std::string* why) {
    // The total length given with the header fixes the text's length, as in
    // the other area types: text beyond it is cut off, the rest stays zero.
    std::string text = pending_.text();
    text.resize(pending_.totalLength(), '\0');
    std::vector<JamPlannedWrite> plan =
        planJamAppend(state_, jamMessageOf(pending_.header(), pending_.control()), text, why);
    if (plan.empty()) return false;
    bool written[3] = {false, false, false};
    for (const JamPlannedWrite& w : plan) {
      SharedFile& file = fileOf(w.file);
      if (!file.writeAt(w.offset, w.bytes.data(), w.bytes.size())) {
        setWhy(why, failureText("cannot write " + pathOf(w.file), file.lastError()));
        return false;
      }
      written[static_cast<int>(w.file)] = true;
      if (!w.barrierAfter) continue;
      for (auto f : {JamPlannedWrite::File::Header, JamPlannedWrite::File::Text,
                     JamPlannedWrite::File::Index}) {
        if (written[static_cast<int>(f)] && !fileOf(f).sync()) {
          setWhy(why, "cannot make the JAM base " + area_.name_ + " durable");
          return false;
        }
        written[static_cast<int>(f)] = false;
      }
    }
    return true;
  }

  JamArea& area_;
  JamBaseState state_;
};

std::unique_ptr<JamArea> JamArea::open(std::string_view nameView, OpenMode mode,
                                       const AreaOptions& options, std::string* why) {
  std::string name(nameView);
  JamFileNames files = jamFileNames(name);
  if (!createMissingFiles(name, files, mode, why)) return nullptr;
  std::unique_ptr<JamArea> area(new JamArea(name, files, options));
  struct Opening {
    SharedFile& file;
    const std::string& path;
  };
  for (Opening o : {Opening{area->header_, files.header}, Opening{area->text_, files.text},
                    Opening{area->index_, files.index}}) {
    if (!o.file.open(o.path, SharedFile::Mode::ReadWrite)) {
      setWhy(why, failureText("cannot open " + o.path, o.file.lastError()));
      return nullptr;
    }
  }
  // Checked under the lock when it can be had, so that a base another
  // writer is creating at this moment is never taken for damage. (Without
  // the lock the check is made all the same; "open message" then fails on
  // the lock.)
  bool locked = area->header_.lockFirstByte(options.jamLockPatience);
  JamBaseState state;
  bool sound = (!locked || area->completeEmptyHeader(why)) && area->readCheckedState(state, why);
  if (locked) area->header_.unlockFirstByte();
  if (!sound) return nullptr;
  return area;
}

std::unique_ptr<NewMessage> JamArea::openNewMessage(std::string* why) {
  if (!header_.lockFirstByte(options_.jamLockPatience)) {
    int error = header_.lastError();
    setWhy(why, error == EAGAIN || error == EACCES
                    ? "JAM base " + name_ + " is locked by another program"
                    : failureText("cannot lock JAM base " + name_, error));
    return nullptr;
  }
  // Under the lock nobody else changes the base, so what is read now stays
  // current until the message is closed.
  JamBaseState state;
  if (!completeEmptyHeader(why) || !readCheckedState(state, why)) {
    header_.unlockFirstByte();
    return nullptr;
  }
  return std::make_unique<JamNewMessage>(*this, state);
}

void JamArea::release() {
  header_.close();
  text_.close();
  index_.close();
}

bool JamArea::completeEmptyHeader(std::string* why) {
  std::uint64_t headerSize = 0, textSize = 0, indexSize = 0;
  if (!header_.size(headerSize) || !text_.size(textSize) || !index_.size(indexSize)) {
    setWhy(why, "cannot read the sizes of JAM base " + name_);
    return false;
  }
  if (headerSize != 0 || textSize != 0 || indexSize != 0) return true;
  JamBaseHeaderBytes bytes = newHeaderBytes();
  if (header_.writeAt(0, bytes.data(), bytes.size())) return true;
  setWhy(why, failureText("cannot write " + files_.header, header_.lastError()));
  return false;
}

bool JamArea::readCheckedState(JamBaseState& state, std::string* why) {
  auto damaged = [&](const std::string& what) {
    setWhy(why, "damaged JAM base " + name_ + ": " + what);
    return false;
  };
  if (!header_.size(state.headerFileSize) || !text_.size(state.textFileSize) ||
      !index_.size(state.indexFileSize)) {
    setWhy(why, "cannot read the sizes of JAM base " + name_);
    return false;
  }
  std::uint8_t bytes[kJamBaseHeaderSize];
  if (state.headerFileSize < kJamBaseHeaderSize || !header_.readAt(0, bytes, sizeof bytes))
    return damaged("base header cut short");
  state.header = decodeJamBaseHeader(bytes);
  if (state.header.signature != kJamSignature) return damaged("base header signature missing");
  // The last whole index record: the one the new message follows.
  std::uint64_t records = state.indexFileSize / kJamIndexRecordSize;
  if (records == 0) return true;
  std::uint8_t record[kJamIndexRecordSize];
  if (!index_.readAt((records - 1) * kJamIndexRecordSize, record, sizeof record))
    return damaged("index file cut short");
  JamIndexRecord last = decodeJamIndexRecord(record);
  if (last.holdsNoMessage()) return true;
  std::uint8_t signature[4];
  if (last.headerOffset < kJamBaseHeaderSize ||
      static_cast<std::uint64_t>(last.headerOffset) + kJamMessageHeaderSize > state.headerFileSize ||
      !header_.readAt(last.headerOffset, signature, sizeof signature))
    return damaged("the last index record points past the end of the header file");
  if (getU32(signature) != kJamSignature)
    return damaged("the last index record does not point at a message header");
  return true;
}

}  // namespace heraldo
