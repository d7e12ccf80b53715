/*
 * Makes a single pass over the areas, writing a snapshot for each one that takes part by medium,
 * without asking whether the group admits it. The filebase directory is synced once at the end, by
 * finish or, when the pass fails, by passStopped.
 */
#include "heraldo/init_command.h"

#include "announce/queue_delivery.h"
#include "areas/area_selection.h"
#include "platform/dir_names.h"
#include "scan/snapshot_init.h"

namespace heraldo {

InitCommand::InitCommand(const Settings& settings)
    : settings_(settings), tempInf_(settings.config.filebasedir + "TEMP.INF") {}

// Needs at least one configured group: first(1) on an empty span is undefined.
std::span<const GroupConfig> InitCommand::passes() const { return configuredGroups(settings_).first(1); }

Status InitCommand::beginPass(const GroupConfig&) { return tempInf_.create(); }

Status InitCommand::takeArea(const GroupConfig&, const AreaRecord& area) {
  if (!takesPartByMedium(area, RunMode::Init, settings_.config)) return Status::ok();
  return writeAreaSnapshot(area, settings_.config);
}

Status InitCommand::endPass(const GroupConfig&) { return tempInf_.close(); }

void InitCommand::passStopped() { syncDirectory(settings_.config.filebasedir); }

Result<int> InitCommand::finish() {
  syncDirectory(settings_.config.filebasedir);
  reportWaitingAnnouncements(settings_.config.filebasedir);
  return 0;
}

}  // namespace heraldo
