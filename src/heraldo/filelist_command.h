#pragma once
// heraldo filelist as the pass loop drives it (areas/command_run.h): one
// pass per group, scanning its areas into the section files, whose text
// then goes into the all-files, new-files and group lists (lists/); the
// scans of listed groups also feed the web lists (weblist/), the top
// downloads and the area statistics.
#include <vector>

#include "areas/command_run.h"
#include "lists/list_run.h"
#include "scan/area_stats.h"
#include "scan/listed_file_sink.h"
#include "scan/section_file_writer.h"
#include "scan/top_downloads.h"
#include "weblist/web_lists.h"

namespace heraldo {

class FilelistCommand final : public CommandRun {
 public:
  explicit FilelistCommand(const Settings& settings);

  std::span<const GroupConfig> passes() const override;
  // Starts the lists; a web list that cannot be started is told, and the
  // run goes on without it.
  Status prepare() override;
  Status beginPass(const GroupConfig& group) override;
  // An area of the group's (by number, level, and medium: CD-ROM areas only
  // with CdFileList) is scanned.
  Status takeArea(const GroupConfig& group, const AreaRecord& area) override;
  // The closed section files go into the lists.
  Status endPass(const GroupConfig& group) override;
  // Reports, trailers and footers; the lists put in place. A list that could
  // not be made whole is told and the run ends with status 1.
  Result<int> finish() override;

 private:
  // A lost web list does not stop the run (the text lists matter more); it
  // ends with status 1. True when there was any.
  static bool reportWebListFailures(const std::vector<WebListFailure>& failures);

  const Settings& settings_;
  const LocalDateTime now_;
  ListRun lists_;
  WebLists web_;
  NoListedFiles noWebLists_;
  bool webListLost_ = false;
  SectionFileWriter tempInf_;
  SectionFileWriter ntempInf_;
  TopDownloadsTable top_;
  AreaStatsTable stats_;
};

}  // namespace heraldo
