#pragma once
// The frame of a filelist run: the all-files and new-files lists with their
// headers, the group copy step, the reports, trailer and footers.
#include <memory>
#include <string>
#include <vector>

#include "scan/area_stats.h"
#include "platform/clock.h"
#include "config/config.h"
#include "config/errors.h"
#include "scan/top_downloads.h"

namespace heraldo {

// The list date: "DD-MM-YYYY".
std::string listDateText(const LocalDateTime& now);

class ListRun {
 public:
  ListRun(const Settings& settings, std::string listDate);
  ~ListRun();
  ListRun(const ListRun&) = delete;
  ListRun& operator=(const ListRun&) = delete;

  // Before the first group pass: opens both lists (222, 221) and copies
  // their headers (225, 226 reported). Returns the failures that stop the
  // run, in the order they are told; none when it goes on.
  std::vector<Status> prepare();
  // After a group pass, with both section files closed: the group list and
  // the group's part of both lists. Returns what stops the run, as prepare().
  std::vector<Status> copyGroup(const GroupConfig& group, const std::string& tempInfPath,
                                const std::string& ntempInfPath);
  // After the last pass: reports, trailer, footers, closing. Returns the
  // failures to tell; the run ends with status 1 when there is any.
  std::vector<Status> finish(const TopDownloadsTable& top, const AreaStatsTable& stats);
  // A group list could not be created (told when it happened); the run
  // ends with status 1.
  bool groupListLost() const;

 private:
  // A failed write to the all-files or new-files list stops the run, where
  // a group list is told and the run goes on.
  std::vector<Status> mainListLosses() const;

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace heraldo
