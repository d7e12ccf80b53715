/*
 * Collects a run's new files and messages in one queue item and commits them together. create
 * opens the item; during the scans take enters a file both in the item and in taken, which holds
 * consults so that a later pass recognises it; announceGroup turns a finished section file into
 * messages. commit gives the item a free queue name and only then has its files added to the
 * snapshots. State carries the item, the serials and the taken files from one call to the next.
 */
#include "announce/announce_run.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>

#include "announce/announce_split.h"
#include "announce/announce_targets.h"
#include "announce/message_record.h"
#include "announce/message_text.h"
#include "announce/msgid_serial.h"
#include "announce/queue_item.h"
#include "announce/text_blocks.h"
#include "config/errors.h"
#include "scan/known_files.h"

namespace heraldo {
struct AnnounceRun::State {
  const Settings& settings;
  AnnounceHost host;
  MsgidSerials serials;
  QueueItemWriter item;
  bool itemOpen = false;
  std::unordered_map<std::int16_t, KnownFiles> taken;  // by area number
  std::optional<QueueEntry> committed;

  // The serials are seeded from the member host, as h has been moved from by then; host must stay
  // declared before serials.
  State(const Settings& s, AnnounceHost h)
      : settings(s), host(std::move(h)), serials(host.serialSeed) {}

  const std::string& queueDir() const { return settings.config.filebasedir; }

  Status writingFailed(int error) const { return queueWriteFailed(queueDir(), error); }

  std::uint16_t definedAreas() const {
    return static_cast<std::uint16_t>(std::count_if(settings.areas.begin(), settings.areas.end(),
                                                    [](const MessageArea& a) { return !a.path.empty(); }));
  }

  // target.area must point into settings.areas, because its distance from the start gives the
  // message area number, counted from 1: the entry at index 2 becomes 3.
  Status appendMessage(const std::string& subject, const AnnounceTarget& target, const std::string& text) {
    MessageStamp stamp;
    stamp.clock = host.clock();
    // A second reading of the clock, so the date text can be a second later than the stamp's other
    // time.
    stamp.dateText = host.clock();
    HandoffRecord record = composeRecord(settings.config, subject, *target.area, target.address,
                                         serials.next(), stamp);
    const auto messageArea = static_cast<std::uint16_t>(target.area - settings.areas.data() + 1);
    item.addMessage(target.area->tag, messageArea, definedAreas(), record, text);
    return item.error() == 0 ? Status::ok() : writingFailed(item.error());
  }
};

AnnounceRun::AnnounceRun(const Settings& settings, AnnounceHost host)
    : state_(std::make_unique<State>(settings, std::move(host))) {}
// Defined here because unique_ptr can destroy State only where the type is complete.
AnnounceRun::~AnnounceRun() = default;

const std::optional<QueueEntry>& AnnounceRun::committedItem() const { return state_->committed; }
const AnnounceHost& AnnounceRun::host() const { return state_->host; }

Status AnnounceRun::create() {
  // The groups' header and footer files are read once before anything is
  // scanned: one that cannot be read as text (a device, a pipe, an endless
  // line) stops the run while every snapshot is still as it was.
  const Settings& settings = state_->settings;
  for (int g = 0; g < settings.groupCount; ++g) {
    const GroupConfig& group = settings.groups[static_cast<std::size_t>(g)];
    if (!group.announce) continue;
    // Only the status matters here; the lines read are dropped.
    for (const std::string& path : {group.header, group.footer})
      if (auto lines = readMessageLines(path); !lines) return lines.status();
  }
  if (Status opened = state_->item.open(state_->queueDir()); !opened) return opened;
  // Set only after a successful open, so that commit does nothing when create failed.
  state_->itemOpen = true;
  return Status::ok();
}

bool AnnounceRun::holds(std::int16_t areaNumber, const SnapshotRecord& file) const {
  // find leaves the map as it is, where operator[] would add an empty entry for an area that has
  // none.
  auto area = state_->taken.find(areaNumber);
  return area != state_->taken.end() && area->second.knows(file);
}

bool AnnounceRun::take(std::int16_t areaNumber, const SnapshotRecord& file) {
  state_->taken[areaNumber].add(file);
  state_->item.addFile(QueuedFile{areaNumber, file});
  return state_->item.error() == 0;
}

Status AnnounceRun::announceGroup(const GroupConfig& group, std::uint32_t newFiles,
                                std::uint32_t sizeKb, const std::string& tempInfPath) {
  const GroupText text = readGroupText(group, tempInfPath, newFiles, sizeKb);
  for (const AnnounceTarget& target : announceTargets(state_->settings, group)) {
    Status status;
    announcementTexts(text, state_->settings.config.origin, target.address,
                      [&](const std::string& part, std::size_t number, std::size_t parts) {
                        status = state_->appendMessage(partSubject(group.subject, number, parts, kSubjectWidth),
                                                       target, part);
                        return status.isOk();
                      });
    // The callback can return only a bool, so the failure itself comes out through status; no
    // further target is begun after one.
    if (!status) return status;
  }
  return Status::ok();
}

Status AnnounceRun::commit() {
  State& s = *state_;
  if (!s.itemOpen) return Status::ok();
  // Cleared before anything can fail, so a second call returns ok without touching the item again.
  s.itemOpen = false;
  if (s.item.fileCount() == 0 && s.item.messageCount() == 0) {
    s.item.discard();
    return Status::ok();
  }
  // A queue that cannot be listed is one the item cannot be written to.
  const Result<QueueListing> waiting = listQueue(s.queueDir(), queueWriteFailed);
  if (!waiting) return waiting.status();
  // Past 4294967295 the unsigned number wraps to 0, which ends the search.
  for (std::uint32_t number = nextQueueNumber(*waiting);; ++number) {
    if (number == 0) {  // every number is taken: never replace an item
      s.item.discard();
      return s.writingFailed(EEXIST);
    }
    Result<bool> linked = s.item.commit(queueItemName(number));
    if (!linked) {
      s.item.discard();
      return linked.status();
    }
    if (*linked) {
      // Set before the snapshots are updated, so committedItem names the queued item even when
      // that update fails.
      s.committed = QueueEntry{number, queueItemName(number)};
      return commitQueuedFiles(s.queueDir(), *s.committed);
    }
    // The name is taken: only another program could have made it, and it
    // is never replaced.
  }
}

}  // namespace heraldo
