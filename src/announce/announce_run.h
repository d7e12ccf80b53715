#pragma once
// The announce side of a processing run: the new files the scans find and
// the group messages composed for them, kept in a new queue item that is
// committed at the end of the run (announcement_queue.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "announce/announcement_queue.h"
#include "platform/clock.h"
#include "config/config.h"
#include "config/errors.h"
#include "scan/description_import.h"
#include "scan/new_file_sink.h"

namespace heraldo {

// What an announce run takes from its surroundings. A run uses the local
// clock, a MSGID seed that differs between runs and processes, the
// heraldow found beside heraldo or on PATH, and the archive reader for
// DizImport; tests put fixed ones in.
struct AnnounceHost {
  std::function<LocalDateTime()> clock = localNow;
  ArchiveTextSource archiveText = archiveTextOf;
  std::uint64_t serialSeed = entropySeed();
  std::string heraldowPath;  // empty: heraldow beside heraldo, then on PATH
  DeliveryPatience patience;
};

class AnnounceRun : public NewFileSink {
 public:
  explicit AnnounceRun(const Settings& settings, AnnounceHost host = {});
  ~AnnounceRun() override;
  AnnounceRun(const AnnounceRun&) = delete;
  AnnounceRun& operator=(const AnnounceRun&) = delete;

  // Reads the groups' header and footer files (one that cannot be read
  // stops the run before anything is scanned) and starts the run's queue
  // item in FilebaseDir (196 when it cannot be made).
  Status create();

  // The scans' new files: kept in the item, and known to later passes.
  bool holds(std::int16_t areaNumber, const SnapshotRecord& file) const override;
  bool take(std::int16_t areaNumber, const SnapshotRecord& file) override;

  // After a group pass with new files: one message per target message area,
  // composed from the closed section file and the totals (several to the
  // same area when the text is too long for one), added to the item.
  Status announceGroup(const GroupConfig& group, std::uint32_t newFiles, std::uint32_t sizeKb,
                       const std::string& tempInfPath);

  // After the last pass: the run's commit. The item is made durable under
  // its queue name, then its new files are added to the snapshots. A run
  // that found nothing new queues nothing. 196 when the item cannot be
  // written (nothing is committed then); 220/210 for a snapshot (the item
  // is queued, and the next run adds its files again).
  Status commit();
  // The item committed, if any.
  const std::optional<QueueEntry>& committedItem() const;

  const AnnounceHost& host() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace heraldo
