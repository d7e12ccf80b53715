/*
 * Steers an announce run through the steps the pass loop calls. prepare must succeed first, since
 * it opens the queue item that the scans fill through run_. Each group pass then resets its totals
 * and TEMP.INF, lets takeArea add to both, and has endPass turn them into messages. run_ gathers
 * files and messages across the passes, while newFiles_, sizeKb_ and tempInf_ hold those of one
 * pass; finish commits and delivers the whole.
 */
#include "announce/announce_command.h"

#include "areas/area_selection.h"
#include "config/lost_targets.h"
#include "platform/console.h"
#include "scan/area_scan.h"

namespace heraldo {

// The host is moved into run_, so the other members read it back through run_.host(). This needs
// run_ to stay declared before delivery_.
AnnounceCommand::AnnounceCommand(const Settings& settings, AnnounceHost host)
    : settings_(settings),
      run_(settings, std::move(host)),
      delivery_(settings, run_.host().heraldowPath, run_.host().patience),
      tempInf_(settings.config.filebasedir + "TEMP.INF") {
  if (settings.config.dizImport)
    descriptions_.emplace(settings.config.dizSettleMinutes, run_.host().clock, run_.host().archiveText);
}

std::span<const GroupConfig> AnnounceCommand::passes() const { return configuredGroups(settings_); }

Status AnnounceCommand::prepare() {
  // A group that announces to an area no Area line defines would put its
  // new files into the snapshots with no message anywhere: refused before
  // the queue, a scan or a snapshot is touched.
  if (std::vector<Status> lost = targetsBeyondAreas(settings_); !lost.empty()) return lost.front();
  if (Status status = delivery_.deliverWaiting(); !status) return status;
  return run_.create();
}

Status AnnounceCommand::beginPass(const GroupConfig&) {
  newFiles_ = 0;
  sizeKb_ = 0;
  return tempInf_.create();
}

Status AnnounceCommand::takeArea(const GroupConfig& group, const AreaRecord& area) {
  if (!takesPartByMedium(area, RunMode::Announce, settings_.config)) return Status::ok();
  if (!group.announce || !groupAdmits(group, area)) return Status::ok();
  AreaScanResult scan = scanArea(area, settings_.config, AnnounceScanTarget{tempInf_.writer(), run_, descriptions_ ? &*descriptions_ : nullptr});
  newFiles_ += scan.written;
  sizeKb_ += scan.sizeKb;
  return scan.status;
}

Status AnnounceCommand::endPass(const GroupConfig& group) {
  // Closed before announceGroup reads the section file back by its path.
  if (Status status = tempInf_.close(); !status) return status;
  if (newFiles_ == 0) return Status::ok();
  return run_.announceGroup(group, newFiles_, sizeKb_, tempInf_.path());
}

Result<int> AnnounceCommand::finish() {
  if (descriptions_) printToConsole(descriptions_->waitingLine());
  if (Status status = run_.commit(); !status) return status;
  if (run_.committedItem()) delivery_.deliverCommitted(*run_.committedItem());
  const int delivered = delivery_.finish();
  // A failed description makes the result 1, whatever the delivery returned.
  return descriptions_ && descriptions_->anyFailed() ? 1 : delivered;
}

}  // namespace heraldo
