#pragma once
// heraldo init as the pass loop drives it (areas/command_run.h): one pass
// that writes every area's snapshot afresh (CD-ROM areas have none).
#include "areas/command_run.h"
#include "scan/section_file_writer.h"

namespace heraldo {

class InitCommand final : public CommandRun {
 public:
  explicit InitCommand(const Settings& settings);

  // One pass, whatever the groups.
  std::span<const GroupConfig> passes() const override;
  Status prepare() override { return Status::ok(); }
  // Init writes no entries, but its pass starts like every other: TEMP.INF
  // afresh (215 when FilebaseDir takes no file).
  Status beginPass(const GroupConfig& group) override;
  Status takeArea(const GroupConfig& group, const AreaRecord& area) override;
  Status endPass(const GroupConfig& group) override;
  // The snapshots written so far get their names durably.
  void passStopped() override;
  // Every snapshot's new name made durable at once; says what waits in the
  // announcement queue.
  Result<int> finish() override;

 private:
  const Settings& settings_;
  SectionFileWriter tempInf_;
};

}  // namespace heraldo
