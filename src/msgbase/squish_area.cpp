#include "msgbase/squish_area.h"

#include <cerrno>

#include "msgbase/squish_append.h"
#include "msgbase/squish_tail.h"
#include "platform/dir_names.h"
#include "platform/host_path.h"

namespace heraldo {
namespace {

void setWhy(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

std::string failureText(const std::string& what, int error) {
  return what + ": " + std::string(errorText(error));
}

// The data file of a new, empty base appears complete (all 256 bytes) or not
// at all, so that a writer starting at the same moment never reads half a
// header. Another writer creating it first is as good.
bool createDataFile(const std::string& dataPath, std::string_view baseName, std::string* why) {
  std::string host = hostPath(dataPath);
  std::size_t slash = host.rfind('/');
  std::string dir = slash == std::string::npos ? "." : host.substr(0, slash == 0 ? 1 : slash);
  std::string file = slash == std::string::npos ? host : host.substr(slash + 1);
  NewFile data;
  int error = 0;
  if (!data.open(dir, error)) {
    setWhy(why, failureText("cannot create " + dataPath, error));
    return false;
  }
  SquishBaseHeaderBytes header = encodeSquishBaseHeader(newSquishBaseHeader(baseName));
  if (!data.write(header.data(), header.size())) {
    setWhy(why, "cannot write " + dataPath);
    return false;
  }
  if (data.linkAs(file, error) == NewFile::LinkResult::Failed) {
    setWhy(why, failureText("cannot create " + dataPath, error));
    return false;
  }
  return true;
}

bool createIndexFile(const std::string& indexPath, std::string* why) {
  SharedFile index;
  if (index.open(indexPath, SharedFile::Mode::CreateExclusive) || index.lastError() == EEXIST)
    return true;
  setWhy(why, failureText("cannot create " + indexPath, index.lastError()));
  return false;
}

// True when the data file is a sound base without messages: only then may
// its missing index file be made (an empty one).
bool holdsNoMessage(const std::string& dataPath) {
  SharedFile data;
  std::uint8_t bytes[kSquishBaseHeaderSize];
  if (!data.open(dataPath, SharedFile::Mode::Read) || !data.readAt(0, bytes, sizeof bytes))
    return false;
  SquishBaseHeader header = decodeSquishBaseHeader(bytes);
  return header.numMsg == 0 && squishHeaderDamage(header, 0).empty();
}

bool indexIsEmpty(const std::string& indexPath) {
  SharedFile index;
  std::uint64_t size = 0;
  return index.open(indexPath, SharedFile::Mode::Read) && index.size(size) && size == 0;
}

// Brings both files into being as "create if needed" requires.
bool createMissingFiles(const std::string& name, const SquishFileNames& files, OpenMode mode,
                        std::string* why) {
  bool hasData = pathKind(files.data) != PathKind::Missing;
  bool hasIndex = pathKind(files.index) != PathKind::Missing;
  if (hasData && hasIndex) return true;
  if (mode != OpenMode::CreateIfNeeded) {
    setWhy(why, "Squish base " + name + " does not exist");
    return false;
  }
  if (!hasData && !hasIndex)
    return createDataFile(files.data, name, why) && createIndexFile(files.index, why);
  if (hasData && holdsNoMessage(files.data)) return createIndexFile(files.index, why);
  if (hasIndex && indexIsEmpty(files.index)) return createDataFile(files.data, name, why);
  // Another writer may have made the base and stored in it between the looks
  // above. Writers never remove a file, so both files there now is a base.
  if (pathKind(files.data) != PathKind::Missing && pathKind(files.index) != PathKind::Missing) return true;
  setWhy(why, "damaged Squish base " + name + ": " +
                  (hasData ? files.index : files.data) + " is missing");
  return false;
}

}  // namespace

class SquishMessage : public NewMessage {
 public:
  SquishMessage(SquishArea& area, const SquishBaseHeader& base) : area_(area), base_(base) {}
  ~SquishMessage() override { area_.data_.unlockFirstByte(); }

  bool close(std::string* why) override {
    bool stored = !pending_.hasHeader() || store(why);
    area_.data_.unlockFirstByte();
    return stored;
  }

 private:
  bool store(std::string* why) {
    // The frame was sized by the total length given with the header: text
    // beyond it is cut off, reserved bytes never written stay zero.
    std::string text = pending_.text();
    text.resize(pending_.totalLength(), '\0');
    std::vector<PlannedWrite> plan =
        planSquishAppend(base_, pending_.header(), pending_.control(), text, why);
    if (plan.empty()) return false;
    bool dataWritten = false, indexWritten = false;
    for (const PlannedWrite& w : plan) {
      bool data = w.file == PlannedWrite::File::Data;
      SharedFile& file = data ? area_.data_ : area_.index_;
      if (!file.writeAt(w.offset, w.bytes.data(), w.bytes.size())) {
        setWhy(why, failureText("cannot write " + (data ? area_.files_.data : area_.files_.index),
                                file.lastError()));
        return false;
      }
      (data ? dataWritten : indexWritten) = true;
      if (!w.barrierAfter) continue;
      if ((dataWritten && !area_.data_.sync()) || (indexWritten && !area_.index_.sync())) {
        setWhy(why, "cannot make the Squish base " + area_.name_ + " durable");
        return false;
      }
      dataWritten = indexWritten = false;
    }
    return true;
  }

  SquishArea& area_;
  SquishBaseHeader base_;
};

std::unique_ptr<SquishArea> SquishArea::open(std::string_view nameView, OpenMode mode,
                                             const AreaOptions& options, std::string* why) {
  std::string name(nameView);
  SquishFileNames files = squishFileNames(name);
  if (!createMissingFiles(name, files, mode, why)) return nullptr;
  std::unique_ptr<SquishArea> area(new SquishArea(name, files, options));
  if (!area->data_.open(files.data, SharedFile::Mode::ReadWrite)) {
    setWhy(why, failureText("cannot open " + files.data, area->data_.lastError()));
    return nullptr;
  }
  if (!area->index_.open(files.index, SharedFile::Mode::ReadWrite)) {
    setWhy(why, failureText("cannot open " + files.index, area->index_.lastError()));
    return nullptr;
  }
  // Checked under the lock when it can be had, so that a header that
  // another writer is rewriting at this moment is never taken for damage.
  // (Without the lock the check is made all the same; "open message" then
  // fails on the lock.)
  bool locked = area->data_.lockFirstByte(options.lockPatience);
  SquishBaseHeader header;
  bool sound = area->readCheckedHeader(header, why);
  if (locked) area->data_.unlockFirstByte();
  if (!sound) return nullptr;
  return area;
}

std::unique_ptr<NewMessage> SquishArea::openNewMessage(std::string* why) {
  if (!data_.lockFirstByte(options_.lockPatience)) {
    int error = data_.lastError();
    setWhy(why, error == EAGAIN || error == EACCES
                    ? "Squish base " + name_ + " is locked by another program"
                    : failureText("cannot lock Squish base " + name_, error));
    return nullptr;
  }
  // Under the lock nobody else changes the base, so what is read now stays
  // current until the message is closed. Only what the append relies on is
  // checked, so that its cost does not grow with the base.
  SquishBaseHeader header;
  if (!readCheckedHeader(header, why) || !checkTail(header, why)) {
    data_.unlockFirstByte();
    return nullptr;
  }
  return std::make_unique<SquishMessage>(*this, header);
}

void SquishArea::release() {
  data_.close();
  index_.close();
}

bool SquishArea::readCheckedHeader(SquishBaseHeader& header, std::string* why) {
  std::uint8_t bytes[kSquishBaseHeaderSize];
  std::uint64_t dataSize = 0, indexSize = 0;
  if (!data_.size(dataSize) || !index_.size(indexSize)) {
    setWhy(why, "cannot read the sizes of Squish base " + name_);
    return false;
  }
  if (dataSize < kSquishBaseHeaderSize || !data_.readAt(0, bytes, sizeof bytes)) {
    setWhy(why, "damaged Squish base " + name_ + ": base header cut short");
    return false;
  }
  header = decodeSquishBaseHeader(bytes);
  std::string damage = squishHeaderDamage(header, indexSize);
  if (damage.empty() && dataSize < header.endFrame) damage = "data file ends before its end of data";
  if (damage.empty()) return true;
  setWhy(why, "damaged Squish base " + name_ + ": " + damage);
  return false;
}

bool SquishArea::checkTail(const SquishBaseHeader& header, std::string* why) {
  std::string damage = squishTailDamage(data_, index_, header);
  if (damage.empty()) return true;
  setWhy(why, "damaged Squish base " + name_ + ": " + damage);
  return false;
}

}  // namespace heraldo
