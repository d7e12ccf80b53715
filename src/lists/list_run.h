#pragma once
// The frame of a filelist run: the all-files and new-files lists with their
// headers, the group copy step, the reports, trailer and footers.
#include <memory>
#include <string>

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

  // Before the first group pass: opens both lists (errors 222, 221 fatal)
  // and copies their headers (225, 226 reported).
  Status prepare();
  // After a group pass, with both section files closed: the group list and
  // the group's part of both lists.
  Status copyGroup(const GroupConfig& group, const std::string& tempInfPath,
                   const std::string& ntempInfPath);
  // After the last pass: reports, trailer, footers, closing. Returns the
  // run's exit status (1 when a list could not be written whole).
  int finish(const TopDownloadsTable& top, const AreaStatsTable& stats);

 private:
  // A failed write to the all-files or new-files list is fatal: the run
  // ends with exit status 1. (Group lists are reported and the run goes
  // on; finish then returns 1.)
  Status checkMainLists();

  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace heraldo
