#pragma once
// heraldo announce as the pass loop drives it (areas/command_run.h): the
// queue's waiting items first, then one pass per group that announces,
// scanning its areas for files the snapshots do not know; each group's new
// files become its messages in the run's queue item, which is committed and
// delivered at the end (announcement_queue.h, queue_delivery.h).
#include <optional>

#include "announce/announce_run.h"
#include "announce/queue_delivery.h"
#include "areas/command_run.h"
#include "scan/section_file_writer.h"

namespace heraldo {

class AnnounceCommand final : public CommandRun {
 public:
  explicit AnnounceCommand(const Settings& settings, AnnounceHost host = {});

  std::span<const GroupConfig> passes() const override;
  // Refuses a group target beyond the Area lines; delivers the waiting
  // items, then reads the header and footer files and
  // starts the run's queue item.
  Status prepare() override;
  Status beginPass(const GroupConfig& group) override;
  // An area of the group's (by number, level and medium) is scanned.
  Status takeArea(const GroupConfig& group, const AreaRecord& area) override;
  // A group with new files gets its messages, from the closed TEMP.INF.
  Status endPass(const GroupConfig& group) override;
  // Says how many new files wait for a description (DizImport), commits
  // the run's item, delivers it and tells the tosser. A file whose
  // description could not be read or written ends the run with status 1.
  Result<int> finish() override;

 private:
  const Settings& settings_;
  AnnounceRun run_;
  QueueDelivery delivery_;
  SectionFileWriter tempInf_;
  std::optional<DescriptionImport> descriptions_;  // with DizImport only
  std::uint32_t newFiles_ = 0;  // of the group pass
  std::uint32_t sizeKb_ = 0;
};

}  // namespace heraldo
