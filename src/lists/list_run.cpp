#include "lists/list_run.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "lists/area_stats_report.h"
#include "lists/group_copy.h"
#include "lists/line_copy.h"
#include "lists/list_failures.h"
#include "lists/top_downloads_report.h"
#include "platform/text_file.h"
#include "config/errors.h"
#include "config/version.h"

namespace heraldo {

std::string listDateText(const LocalDateTime& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.day, now.month, now.year);
  return text;
}

struct ListRun::State {
  State(const Config& c, std::string date) : config(c), listDate(std::move(date)) {}

  const Config& config;
  std::string listDate;
  TextWriter allList;
  TextWriter newList;
  // Group lists written so far, put in place only when the run completes,
  // so that a run that stops leaves every list as it was.
  std::vector<std::pair<std::string, std::unique_ptr<TextWriter>>> groupLists;
  bool groupListLost = false;
};

namespace {

// Starts a list's new contents; an empty name names no file. The old list
// stays in place until the list is closed complete.
bool createList(TextWriter& list, const std::string& name) {
  return !name.empty() && list.replace(name);
}

// Copies a header or footer file into one list; `missingError` is reported
// (not fatal) when the file cannot be opened. A file that cannot be read as
// text is a failure that stops the run.
Status copyFrame(const std::string& sourceName, TextWriter& list,
                 std::optional<std::string_view> listDate, ErrorCode missingError) {
  TextWriter* targets[] = {&list};
  Status problem;
  if (!copyLines(sourceName, targets, listDate, &problem) && problem) reportError(missingError);
  return problem;
}

}  // namespace

ListRun::ListRun(const Settings& settings, std::string listDate)
    : state_(std::make_unique<State>(settings.config, std::move(listDate))) {}

ListRun::~ListRun() = default;

Status ListRun::prepare() {
  State& s = *state_;
  if (!createList(s.allList, s.config.alllistname)) return kErrAllList;
  if (!createList(s.newList, s.config.newlistname)) return kErrNewList;
  if (Status status = copyFrame(s.config.alllistheader, s.allList, s.listDate, kErrAllListHeader); !status)
    return status;
  if (Status status = copyFrame(s.config.newlistheader, s.newList, s.listDate, kErrNewListHeader); !status)
    return status;
  return checkMainLists();
}

Status ListRun::copyGroup(const GroupConfig& group, const std::string& tempInfPath,
                          const std::string& ntempInfPath) {
  State& s = *state_;
  auto groupList = std::make_unique<TextWriter>();
  if (!copyGroupSections(group, tempInfPath, ntempInfPath, s.allList, s.newList, *groupList))
    s.groupListLost = true;
  if (groupList->isOpen()) s.groupLists.emplace_back(group.grouplistname, std::move(groupList));
  return checkMainLists();
}

int ListRun::finish(const TopDownloadsTable& top, const AreaStatsTable& stats) {
  State& s = *state_;
  // The reports close the all-files list only; the new-files list has none.
  if (s.config.maketoplist) s.allList.write(topDownloadsReport(top));
  if (s.config.makeareastat) s.allList.write(areaStatsReport(stats));
  const std::string trailer = std::string("FileList by Heraldo/2 v") + kVersion;
  s.allList.writeLine(trailer);
  s.newList.writeLine(trailer);
  // Footers are copied as they stand: no date substitution.
  int status = s.groupListLost ? 1 : 0;
  for (Status footer : {copyFrame(s.config.alllistfooter, s.allList, std::nullopt, kErrAllListFooter),
                        copyFrame(s.config.newlistfooter, s.newList, std::nullopt, kErrNewListFooter)}) {
    if (!footer) {
      reportError(footer);
      status = 1;
    }
  }

  if (!s.allList.close()) {
    reportError(listWriteFailed(kAllListKind, s.config.alllistname));
    status = 1;
  }
  if (!s.newList.close()) {
    reportError(listWriteFailed(kNewListKind, s.config.newlistname));
    status = 1;
  }
  for (auto& [name, list] : s.groupLists) {
    if (!list->close()) {
      reportError(listWriteFailed(kGroupListKind, name));
      status = 1;
    }
  }
  s.groupLists.clear();
  return status;
}

Status ListRun::checkMainLists() {
  State& s = *state_;
  // A main list missing part of its text is no use to the board's users;
  // scanning further areas into it would only waste the run. Both losses
  // are told; the second goes first so that the returned one comes last.
  if (s.allList.failed() && s.newList.failed())
    reportError(listWriteFailed(kAllListKind, s.config.alllistname));
  if (s.newList.failed()) return listWriteFailed(kNewListKind, s.config.newlistname);
  if (s.allList.failed()) return listWriteFailed(kAllListKind, s.config.alllistname);
  return Status::ok();
}

}  // namespace heraldo
