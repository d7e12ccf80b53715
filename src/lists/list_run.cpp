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

// `missing` for a list that could not be started, naming it and the
// system's reason, unless its name is no regular file: then what it is.
Status listNotStarted(const TextWriter& list, const std::string& name, ErrorCode missing) {
  if (isWrongKindError(list.error())) return wrongKindStatus(name, list.error());
  return Status(missing, name, name.empty() ? "no file is named" : std::string(errorText(list.error())));
}

// Copies a header or footer file into one list; `missingError` is reported
// (not fatal) when the file cannot be opened. The texts are optional: one
// that is not set is no failure. Returns the failure of a file that cannot
// be read as text.
Status copyFrame(const std::string& sourceName, TextWriter& list,
                 std::optional<std::string_view> listDate, ErrorCode missingError) {
  if (sourceName.empty()) return Status::ok();
  TextWriter* targets[] = {&list};
  Result<bool> copied = copyLines(sourceName, targets, listDate);
  if (!copied) return copied.status();
  if (!*copied) reportError(missingError);
  return Status::ok();
}

}  // namespace

ListRun::ListRun(const Settings& settings, std::string listDate)
    : state_(std::make_unique<State>(settings.config, std::move(listDate))) {}

ListRun::~ListRun() = default;

std::vector<Status> ListRun::prepare() {
  State& s = *state_;
  if (!createList(s.allList, s.config.alllistname))
    return {listNotStarted(s.allList, s.config.alllistname, kErrAllList)};
  if (!createList(s.newList, s.config.newlistname))
    return {listNotStarted(s.newList, s.config.newlistname, kErrNewList)};
  if (Status status = copyFrame(s.config.alllistheader, s.allList, s.listDate, kErrAllListHeader); !status)
    return {status};
  if (Status status = copyFrame(s.config.newlistheader, s.newList, s.listDate, kErrNewListHeader); !status)
    return {status};
  return mainListLosses();
}

std::vector<Status> ListRun::copyGroup(const GroupConfig& group, const std::string& tempInfPath,
                                       const std::string& ntempInfPath) {
  State& s = *state_;
  auto groupList = std::make_unique<TextWriter>();
  if (!copyGroupSections(group, tempInfPath, ntempInfPath, s.allList, s.newList, *groupList))
    s.groupListLost = true;
  if (groupList->isOpen()) s.groupLists.emplace_back(group.grouplistname, std::move(groupList));
  return mainListLosses();
}

bool ListRun::groupListLost() const { return state_->groupListLost; }

std::vector<Status> ListRun::finish(const TopDownloadsTable& top, const AreaStatsTable& stats) {
  State& s = *state_;
  // The reports close the all-files list only; the new-files list has none.
  if (s.config.maketoplist) s.allList.write(topDownloadsReport(top));
  if (s.config.makeareastat) s.allList.write(areaStatsReport(stats));
  const std::string trailer = std::string("FileList by Heraldo/2 v") + kVersion;
  s.allList.writeLine(trailer);
  s.newList.writeLine(trailer);
  // Footers are copied as they stand: no date substitution.
  std::vector<Status> failures;
  for (Status footer : {copyFrame(s.config.alllistfooter, s.allList, std::nullopt, kErrAllListFooter),
                        copyFrame(s.config.newlistfooter, s.newList, std::nullopt, kErrNewListFooter)}) {
    if (!footer) failures.push_back(footer);
  }

  if (!s.allList.close()) failures.push_back(listWriteFailed(kAllListKind, s.config.alllistname));
  if (!s.newList.close()) failures.push_back(listWriteFailed(kNewListKind, s.config.newlistname));
  for (auto& [name, list] : s.groupLists) {
    if (!list->close()) failures.push_back(listWriteFailed(kGroupListKind, name));
  }
  s.groupLists.clear();
  return failures;
}

std::vector<Status> ListRun::mainListLosses() const {
  const State& s = *state_;
  // A main list missing part of its text is no use to the board's users;
  // scanning further areas into it would only waste the run.
  std::vector<Status> losses;
  if (s.allList.failed()) losses.push_back(listWriteFailed(kAllListKind, s.config.alllistname));
  if (s.newList.failed()) losses.push_back(listWriteFailed(kNewListKind, s.config.newlistname));
  return losses;
}

}  // namespace heraldo
