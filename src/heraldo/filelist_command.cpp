/*
 * Fills two section files per group pass from the areas the group admits, then hands their paths
 * to the text lists, while the web lists, top downloads and area statistics gather across passes
 * until finish writes them out. A text list loss returned by prepare or copyGroup stops the run; a
 * web list loss is only reported and remembered for the exit status.
 */
#include "heraldo/filelist_command.h"

#include "announce/queue_delivery.h"
#include "areas/area_selection.h"
#include "lists/list_failures.h"
#include "scan/area_scan.h"
#include "scan/day_number.h"

namespace heraldo {
namespace {

int todayDayNumber() {
  LocalDateTime now = localNow();
  return dayNumber(now.year, now.month, now.day);
}

// The main lists' losses that stop the run: all are told, the last one as
// the failure that ends it.
Status stopOn(const std::vector<Status>& losses) {
  if (losses.empty()) return Status::ok();
  // With losses A, B and C, A and B are printed here and C is returned for the caller to report,
  // so none is printed twice.
  for (std::size_t i = 0; i + 1 < losses.size(); ++i) reportError(losses[i]);
  return losses.back();
}

}  // namespace

// Members are initialised in the order the class declares them, so now_ must stay declared before
// lists_ and web_, which take their date from it.
FilelistCommand::FilelistCommand(const Settings& settings)
    : settings_(settings),
      now_(localNow()),
      lists_(settings, listDateText(now_)),
      web_(settings.config, now_, listDateText(now_)),
      tempInf_(settings.config.filebasedir + "TEMP.INF"),
      ntempInf_(settings.config.filebasedir + "NTEMP.INF") {}

std::span<const GroupConfig> FilelistCommand::passes() const { return configuredGroups(settings_); }

bool FilelistCommand::reportWebListFailures(const std::vector<WebListFailure>& failures) {
  for (const WebListFailure& f : failures) {
    reportError(f.created ? listWriteFailed(f.kind, f.name) : listNotCreated(f.kind, f.name, f.error));
  }
  return !failures.empty();
}

Status FilelistCommand::prepare() {
  if (Status status = stopOn(lists_.prepare()); !status) return status;
  // Kept in a member because the exit status is only decided in finish, after all passes.
  if (reportWebListFailures(web_.open())) webListLost_ = true;
  return Status::ok();
}

Status FilelistCommand::beginPass(const GroupConfig&) {
  if (Status status = tempInf_.create(); !status) return status;
  return ntempInf_.create();
}

Status FilelistCommand::takeArea(const GroupConfig& group, const AreaRecord& area) {
  if (!takesPartByMedium(area, RunMode::Filelist, settings_.config)) return Status::ok();
  if (!groupAdmits(group, area)) return Status::ok();
  // Web lists take files from listed groups only; otherwise noWebLists_ stands in, so the scan has
  // a sink to refer to either way.
  ListedFileSink& listed = group.list && !web_.none() ? static_cast<ListedFileSink&>(web_) : noWebLists_;
  AreaScanResult scan = scanArea(
      area, settings_.config,
      ListScanTarget{tempInf_.writer(), ntempInf_.writer(), todayDayNumber(), group.list, top_, listed});
  if (!scan.status) return scan.status;
  // Reached only after a successful scan, so the statistics hold no area whose scan failed.
  if (group.list) stats_.append(AreaStatsEntry{area.description, scan.sizeKb, scan.written});
  return Status::ok();
}

Status FilelistCommand::endPass(const GroupConfig& group) {
  // Both files are closed before copyGroup gets their paths, and a failed close ends the pass
  // before anything is copied from them.
  if (Status status = tempInf_.close(); !status) return status;
  if (Status status = ntempInf_.close(); !status) return status;
  return stopOn(lists_.copyGroup(group, tempInf_.path(), ntempInf_.path()));
}

Result<int> FilelistCommand::finish() {
  const std::vector<Status> lost = lists_.finish(top_, stats_);
  for (const Status& failure : lost) reportError(failure);
  int status = lost.empty() && !lists_.groupListLost() ? 0 : 1;
  // web_.finish has to stand left of the ||: with the operands swapped, an earlier web list loss
  // would short-circuit the call and the remaining web lists would never be finished.
  if (reportWebListFailures(web_.finish(top_, stats_)) || webListLost_) status = 1;
  reportWaitingAnnouncements(settings_.config.filebasedir);
  return status;
}

}  // namespace heraldo
