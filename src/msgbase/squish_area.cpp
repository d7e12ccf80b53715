/*
 * Opens or creates the two files of a Squish base and supplies the format's checks and append plan
 * to LockedBase. Opening first settles which files exist, then lets LockedBase open them. Each
 * append reads the header afresh, checks the tail of the base against it and hands that same
 * header to the planner, so the lock must span both steps. Failed checks on a decoded header go
 * through midwayOrDamaged, which separates a writer in progress from damage.
 */
#include "msgbase/squish_area.h"

#include "msgbase/base_files.h"
#include "msgbase/failure.h"
#include "msgbase/squish_append.h"
#include "msgbase/squish_tail.h"
#include "platform/dir_names.h"

namespace heraldo {
namespace {

// The data file of a new, empty base appears complete (all 256 bytes) or not
// at all, so that a writer starting at the same moment never reads half a
// header.
Status createDataFile(const std::string& dataPath, std::string_view baseName) {
  SquishBaseHeaderBytes header = encodeSquishBaseHeader(newSquishBaseHeader(baseName));
  return createWholeFile(dataPath, header.data(), header.size());
}

// True when the data file is a sound base without messages: only then may
// its missing index file be made (an empty one).
bool holdsNoMessage(const std::string& dataPath) {
  // A file that cannot be opened or read in full counts as holding messages, so no index is made
  // beside it.
  SharedFile data;
  std::uint8_t bytes[kSquishBaseHeaderSize];
  if (!data.open(dataPath, SharedFile::Mode::Read) || !data.readAt(0, bytes, sizeof bytes))
    return false;
  SquishBaseHeader header = decodeSquishBaseHeader(bytes);
  // An index size of 0 is passed because the index is missing; with no messages, 0 records are
  // enough and the check does not object.
  return header.numMsg == 0 && squishHeaderDamage(header, 0).empty();
}

// An index that cannot be opened or measured counts as not empty, which keeps a new data file from
// being put beside records nobody could look at.
bool indexIsEmpty(const std::string& indexPath) {
  SharedFile index;
  std::uint64_t size = 0;
  return index.open(indexPath, SharedFile::Mode::Read) && index.size(size) && size == 0;
}

// Brings both files into being as "create if needed" requires.
Status createMissingFiles(const std::string& name, const SquishFileNames& files, OpenMode mode) {
  bool hasData = pathKind(files.data) != PathKind::Missing;
  bool hasIndex = pathKind(files.index) != PathKind::Missing;
  if (hasData && hasIndex) return Status::ok();
  if (mode != OpenMode::CreateIfNeeded) return baseFailure("Squish base " + name + " does not exist");
  // The data file comes first. If the index cannot be created after it, what remains is a base
  // without messages, which a later open completes through the branch below.
  if (!hasData && !hasIndex) {
    Status data = createDataFile(files.data, name);
    return data ? createEmptyFile(files.index) : data;
  }
  if (hasData && holdsNoMessage(files.data)) return createEmptyFile(files.index);
  if (hasIndex && indexIsEmpty(files.index)) return createDataFile(files.data, name);
  // Another writer may have made the base and stored in it between the looks
  // above. Writers never remove a file, so both files there now is a base.
  if (pathKind(files.data) != PathKind::Missing && pathKind(files.index) != PathKind::Missing)
    return Status::ok();
  return baseFailure("damaged Squish base " + name + ": " + (hasData ? files.index : files.data) +
                     " is missing");
}

class SquishKind : public BaseKind {
 public:
  std::string_view label() const override { return "Squish"; }
  bool namedByStem() const override { return true; }
  Result<std::unique_ptr<Area>> open(std::string_view name, OpenMode mode,
                                     const AreaOptions& options) const override {
    return SquishArea::open(name, mode, options);
  }
  Presence presence(std::string_view name) const override {
    SquishFileNames files = squishFileNames(name);
    // The data file alone decides readability here, even when the index is missing; an index alone
    // is reported as partial.
    if (pathKind(files.data) != PathKind::Missing) return Presence::Readable;
    return pathKind(files.index) != PathKind::Missing ? Presence::Partial : Presence::Absent;
  }
  Result<std::vector<StoredMessage>> read(std::string_view name) const override {
    return readSquishBase(name);
  }
  Status visit(std::string_view name, const MessageVisitor& visitor) const override {
    return visitSquishBase(name, visitor);
  }
};

}  // namespace

const BaseKind& squishBaseKind() {
  // Built on first use and shared by all callers, which works because the class has no state of
  // its own.
  static const SquishKind kind;
  return kind;
}

// The order of the two paths must match SquishFile, since file(), the sizes and the planned writes
// all pick files by that position.
SquishArea::SquishArea(std::string name, const SquishFileNames& files, const AreaOptions& options)
    : LockedBase("Squish", std::move(name), {files.data, files.index}, options.lockPatience) {}

Result<std::unique_ptr<Area>> SquishArea::open(std::string_view nameView, OpenMode mode,
                                               const AreaOptions& options) {
  std::string name(nameView);
  SquishFileNames files = squishFileNames(name);
  if (Status created = createMissingFiles(name, files, mode); !created) return created;
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<SquishArea> area(new SquishArea(name, files, options));
  // The qualified name is needed because the static open of this class hides the inherited one.
  if (Status opened = area->LockedBase::open(); !opened) return opened;
  return std::unique_ptr<Area>(std::move(area));
}

// The same check runs whether or not the lock is held. The header read here is dropped, as
// prepareAppend reads its own.
Status SquishArea::checkOnOpen(bool /*locked*/) {
  Result<SquishBaseHeader> header = readCheckedHeader();
  return header ? Status::ok() : header.status();
}

Result<AppendPlanner> SquishArea::prepareAppend() {
  Result<SquishBaseHeader> header = readCheckedHeader();
  if (!header) return header.status();
  // Runs after the header check, so the offsets it starts from are already known to lie within the
  // data file.
  std::string damage = squishTailDamage(file(kSquishDataFile), file(kSquishIndexFile), *header);
  if (!damage.empty()) return midwayOrDamaged(*header, damage);
  // The header is captured by value because the planner outlives this call.
  return AppendPlanner([base = *header](const MessageHeader& h, std::string_view control,
                                        std::string_view text) {
    return planSquishAppend(base, h, control, text);
  });
}

Result<SquishBaseHeader> SquishArea::readCheckedHeader() {
  Result<std::vector<std::uint64_t>> sizes = fileSizes();
  if (!sizes) return sizes.status();
  const std::uint64_t dataSize = (*sizes)[kSquishDataFile], indexSize = (*sizes)[kSquishIndexFile];
  // Stored before any check can fail, because midwayOrDamaged reads it to judge the same state.
  indexSize_ = indexSize;
  std::uint8_t bytes[kSquishBaseHeaderSize];
  // The size is tested first, so a short file is never read. Without a full header there is
  // nothing to test for a writer in progress, so this is reported as damage directly.
  if (dataSize < kSquishBaseHeaderSize || !file(kSquishDataFile).readAt(0, bytes, sizeof bytes))
    return damaged("base header cut short");
  SquishBaseHeader header = decodeSquishBaseHeader(bytes);
  std::string damage = squishHeaderDamage(header, indexSize);
  // A data file longer than endFrame is accepted: an append stopped before its header write leaves
  // such bytes, and the next frame overwrites them from endFrame on.
  if (damage.empty() && dataSize < header.endFrame) damage = "data file ends before its end of data";
  if (!damage.empty()) return midwayOrDamaged(header, damage);
  return header;
}

// Relies on indexSize_ from the latest readCheckedHeader. For example, a header counting 3
// messages beside a 24-byte index fails the record check, yet may just be a writer that has
// counted its message and not added the record.
Status SquishArea::midwayOrDamaged(const SquishBaseHeader& header, const std::string& damage) {
  if (squishMessageMidway(file(kSquishDataFile), file(kSquishIndexFile), header, indexSize_))
    return anotherWriterMidway("message " + std::to_string(header.numMsg) +
                               " is counted but not yet written (another program is writing it)");
  return damaged(damage);
}

}  // namespace heraldo
