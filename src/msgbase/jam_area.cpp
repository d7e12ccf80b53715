/*
 * Opens JAM bases and readies them for appends. Opening creates missing files first, as far as the
 * mode allows, and then hands over to LockedBase. The checks on opening and the preparation of an
 * append both go through one routine, which tests sizes, base header and tail before it looks at
 * the message count, and which writes only under the lock. Preparing an append yields a planner
 * that carries its own copy of the checked state, so its plan fits the base only as it stood then.
 */
#include "msgbase/jam_area.h"

#include "msgbase/base_files.h"
#include "msgbase/failure.h"
#include "msgbase/jam_counts_seen.h"
#include "msgbase/jam_date.h"
#include "msgbase/jam_index.h"
#include "msgbase/jam_message_header.h"
#include "msgbase/jam_tail.h"
#include "platform/clock.h"
#include "platform/dir_names.h"
#include "platform/shared_file.h"

namespace heraldo {
namespace {

// The local clock's fields go into DateCreated as they are, with no shift to UTC.
JamBaseHeaderBytes newHeaderBytes() {
  LocalDateTime now = localNow();
  ClockReading reading{static_cast<unsigned>(now.year),  static_cast<unsigned>(now.month),
                       static_cast<unsigned>(now.day),   static_cast<unsigned>(now.hour),
                       static_cast<unsigned>(now.minute), static_cast<unsigned>(now.second)};
  return encodeJamBaseHeader(newJamBaseHeader(jamDateOf(reading)));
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
Status createMissingFiles(const std::string& name, const JamFileNames& files, OpenMode mode) {
  bool hasHeader = pathKind(files.header) != PathKind::Missing;
  bool hasText = pathKind(files.text) != PathKind::Missing;
  bool hasIndex = pathKind(files.index) != PathKind::Missing;
  if (!(hasHeader && hasText && hasIndex)) {
    if (mode != OpenMode::CreateIfNeeded) return baseFailure("JAM base " + name + " does not exist");
    // Missing files are made only while the base holds no message: a header
    // file of none or exactly the base header, empty text and index files.
    std::int64_t headerSize = hasHeader ? fileSize(files.header) : 0;
    // A missing file counts as empty, but one that cannot be opened gives -1, which matches
    // neither size, so the base is then taken to hold something. A lone header file of 1214 bytes,
    // one message header past the 1024, is refused rather than given new empty companions.
    bool empty = (headerSize == 0 || headerSize == static_cast<std::int64_t>(kJamBaseHeaderSize)) &&
                 (!hasText || fileSize(files.text) == 0) && (!hasIndex || fileSize(files.index) == 0);
    // Another writer may have made the base and stored in it between the
    // looks above. Writers never remove a file, so all three there now is a
    // base (its last-read file is made below if need be).
    const bool madeMeanwhile = pathKind(files.header) != PathKind::Missing &&
                               pathKind(files.text) != PathKind::Missing &&
                               pathKind(files.index) != PathKind::Missing;
    if (!empty && madeMeanwhile) return createEmptyFile(files.lastread);
    if (!empty) {
      // At least one of the three was missing at the first look, so when header and text were
      // there it must be the index.
      const std::string& missing = !hasHeader ? files.header : !hasText ? files.text : files.index;
      return baseFailure("damaged JAM base " + name + ": " + missing + " is missing");
    }
    if (!hasText) {
      if (Status made = createEmptyFile(files.text); !made) return made;
    }
    if (!hasIndex) {
      if (Status made = createEmptyFile(files.index); !made) return made;
    }
    // The last-read file also has to precede the header file, as the tosser described above wants
    // all four.
    if (Status made = createEmptyFile(files.lastread); !made) return made;
    // An existing header file of 0 bytes is not touched here, where no lock is held;
    // completeEmptyHeader fills it later under the lock.
    if (!hasHeader) {
      // The header file appears whole (all 1024 bytes) or not at all.
      JamBaseHeaderBytes bytes = newHeaderBytes();
      Status made = createWholeFile(files.header, bytes.data(), bytes.size());
      if (!made) return made;
    }
  }
  // Reached in every open mode once the other three exist. A last-read file already there keeps
  // its bytes.
  return createEmptyFile(files.lastread);
}

class JamKind : public BaseKind {
 public:
  std::string_view label() const override { return "JAM"; }
  bool namedByStem() const override { return true; }
  Result<std::unique_ptr<Area>> open(std::string_view name, OpenMode mode,
                                     const AreaOptions& options) const override {
    return JamArea::open(name, mode, options);
  }
  // Looks at the header file alone, so a base that has lost its text or index file still counts as
  // present.
  Presence presence(std::string_view name) const override {
    return pathKind(jamFileNames(name).header) != PathKind::Missing ? Presence::Readable
                                                                      : Presence::Absent;
  }
  Result<std::vector<StoredMessage>> read(std::string_view name) const override {
    return readJamBase(name);
  }
  Status visit(std::string_view name, const MessageVisitor& visitor) const override {
    return visitJamBase(name, visitor);
  }
};

}  // namespace

const BaseKind& jamBaseKind() {
  // Built on the first call and kept until the process ends, so callers may hold on to the
  // reference.
  static const JamKind kind;
  return kind;
}

// The order of the three files has to agree with kJamHeaderFile, kJamTextFile and kJamIndexFile,
// which pick entries from file(), path() and fileSizes(). The last-read file is not handed to
// LockedBase.
JamArea::JamArea(std::string name, const JamFileNames& files, const AreaOptions& options)
    : LockedBase("JAM", std::move(name), {files.header, files.text, files.index},
                 options.jamLockPatience) {}

Result<std::unique_ptr<Area>> JamArea::open(std::string_view nameView, OpenMode mode,
                                            const AreaOptions& options) {
  std::string name(nameView);
  JamFileNames files = jamFileNames(name);
  if (Status created = createMissingFiles(name, files, mode); !created) return created;
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<JamArea> area(new JamArea(name, files, options));
  // The static open above hides the inherited one, hence the qualified call.
  if (Status opened = area->LockedBase::open(); !opened) return opened;
  return std::unique_ptr<Area>(std::move(area));
}

Status JamArea::checkOnOpen(bool locked) {
  // Only under the lock may an empty header file be completed: without it,
  // another program may be writing it at this moment.
  if (locked) {
    if (Status completed = completeEmptyHeader(); !completed) return completed;
  }
  Result<JamBaseState> state = readCheckedState(locked);
  return state ? Status::ok() : state.status();
}

// Both steps below may write to the header file, so the lock must be held by now.
Result<AppendPlanner> JamArea::prepareAppend() {
  if (Status completed = completeEmptyHeader(); !completed) return completed;
  Result<JamBaseState> state = readCheckedState(true);
  if (!state) return state.status();
  const std::string headerPath = path(kJamHeaderFile);
  // The state is captured by value because the planner is called after this function has returned.
  return AppendPlanner([state = *state, headerPath](const MessageHeader& header,
                                                    std::string_view control, std::string_view text) {
    Result<std::vector<PlannedWrite>> plan = planJamAppend(state, jamMessageOf(header, control), text);
    // The count as the append leaves it: right, as it was right before.
    JamBaseHeader after = state.header;
    after.modCounter += 1;
    after.activeMsgs += 1;
    // Remembered before the planned writes are made. If they fail, the file's ModCounter differs
    // from the remembered one and the next check counts again. The division drops a cut-short
    // record: 20 index bytes are 2 whole records of 8, and the append makes 3.
    if (plan) rememberJamCount(headerPath, after, state.indexFileSize / kJamIndexRecordSize + 1);
    return plan;
  });
}

Status JamArea::completeEmptyHeader() {
  Result<std::vector<std::uint64_t>> sizes = fileSizes();
  if (!sizes) return sizes.status();
  // A single byte in one of the three files stops the completion. An empty header file beside a
  // text file with content thus stays empty, and readCheckedState refuses the base as cut short.
  for (std::uint64_t size : *sizes)
    if (size != 0) return Status::ok();
  JamBaseHeaderBytes bytes = newHeaderBytes();
  if (file(kJamHeaderFile).writeAt(0, bytes.data(), bytes.size())) return Status::ok();
  return baseFailure(
      failureText("cannot write " + path(kJamHeaderFile), file(kJamHeaderFile).lastError()));
}

Result<JamBaseState> JamArea::readCheckedState(bool locked) {
  Result<std::vector<std::uint64_t>> sizes = fileSizes();
  if (!sizes) return sizes.status();
  JamBaseState state;
  state.headerFileSize = (*sizes)[kJamHeaderFile];
  state.textFileSize = (*sizes)[kJamTextFile];
  state.indexFileSize = (*sizes)[kJamIndexFile];
  std::uint8_t bytes[kJamBaseHeaderSize];
  // The size is tested first, so a short file is reported as damage without a read past its end.
  if (state.headerFileSize < kJamBaseHeaderSize || !file(kJamHeaderFile).readAt(0, bytes, sizeof bytes))
    return damaged("base header cut short");
  state.header = decodeJamBaseHeader(bytes);
  if (state.header.signature != kJamSignature) return damaged("base header signature missing");
  const JamFiles files{file(kJamHeaderFile), file(kJamTextFile), file(kJamIndexFile), state};
  if (std::string damage = jamTailDamage(files); !damage.empty()) return damaged(damage);

  const std::uint64_t records = state.indexFileSize / kJamIndexRecordSize;
  const bool recordCutShort = state.indexFileSize % kJamIndexRecordSize != 0;
  // The usual case: whole records, none deleted, and a count that agrees, so no record has to be
  // read.
  if (!recordCutShort && state.header.activeMsgs == records) return state;
  const std::string& headerPath = path(kJamHeaderFile);
  // Spares a base with deletions the recount, such as 3 records with a count of 2, once this
  // process has counted it.
  if (jamCountSeen(headerPath, state.header, records)) return state;
  const std::uint64_t active = jamActiveMessages(files);
  // With 20 index bytes there are 2 whole records. A count of 2 means the 4 odd bytes belong to an
  // append that was never counted; a count of 3 means a counted message has lost its record.
  if (recordCutShort && state.header.activeMsgs > active)
    return damaged("the index file ends inside the record of a message the base header counts");
  // Without the lock a short count is neither repaired nor remembered, so a later check under the
  // lock still finds it.
  if (!locked) return state;
  // The count is only ever raised. One that is too high, such as 7 for 3 messages, stays and is
  // remembered below, which saves counting it again.
  if (active > state.header.activeMsgs) {
    if (Status repaired = repairCount(state, active); !repaired) return repaired;
  }
  rememberJamCount(headerPath, state.header, records);
  return state;
}

Status JamArea::repairCount(JamBaseState& state, std::uint64_t active) {
  JamBaseHeader repaired = state.header;
  repaired.activeMsgs = static_cast<std::uint32_t>(active);
  repaired.modCounter += 1;
  const JamBaseHeaderBytes bytes = encodeJamBaseHeader(repaired);
  SharedFile& headers = file(kJamHeaderFile);
  // Only bytes 8-15 are written, so the password field and the reserved bytes in the file are not
  // touched. The sync comes before success is reported.
  if (!headers.writeAt(kJamCountersOffset, bytes.data() + kJamCountersOffset, kJamCountersSize) ||
      !headers.sync())
    return baseFailure(failureText("cannot write " + path(kJamHeaderFile), headers.lastError()));
  // Decoding the written bytes brings `raw` into line with the fields. On a failed write the
  // caller's state keeps the old counters.
  state.header = decodeJamBaseHeader(bytes.data());
  return Status::ok();
}

}  // namespace heraldo
