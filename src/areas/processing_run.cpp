/*
 * Carries out init, announce or filelist as a series of passes over one area source. Each pass
 * rewinds the source, scans the areas its group admits into the section files, closes them and
 * hands their paths to the announcement or list object. The top table and the area statistics
 * gather over the passes and are read in the end phase of a filelist run. run() keeps the order:
 * open the source, prepare the command, make the passes, release the source, finish.
 */
#include "areas/processing_run.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "announce/announce_run.h"
#include "areas/area_selection.h"
#include "areas/area_source.h"
#include "areas/area_stats.h"
#include "lists/list_failures.h"
#include "lists/list_run.h"
#include "platform/clock.h"
#include "platform/text_file.h"
#include "run/errors.h"
#include "scan/area_scan.h"
#include "scan/day_number.h"
#include "scan/snapshot_init.h"
#include "scan/top_downloads.h"
#include "weblist/web_lists.h"

namespace heraldo {
namespace {

// The section files of one group pass, in `filebasedir`.
struct SectionFiles {
  std::string tempInfPath;
  std::string ntempInfPath;
  TextWriter tempInf;
  TextWriter ntempInf;  // filelist runs only
};

[[noreturn]] void stopWithoutAreaDefinitions(const std::string& path) {
  std::printf("Area definition file %s couldn't be opened.\n", path.c_str());
  fatalExit();
}

[[noreturn]] void stopOnLostSectionFile(const std::string& path) {
  std::printf("Tempfile %s couldn't be written completely.\n", path.c_str());
  fatalExit();
}

// A web list that is lost does not stop the run (the text lists matter
// more); the run ends with status 1. True when there was any.
bool reportWebListFailures(const std::vector<WebListFailure>& failures) {
  for (const WebListFailure& f : failures) {
    if (f.created) reportListWriteFailed(f.kind, f.name);
    else reportListNotCreated(f.kind, f.name);
  }
  return !failures.empty();
}

// Reads the local clock at each call; groupPass calls it once per scanned area, so areas scanned
// after midnight get the new day's number.
int todayDayNumber() {
  LocalDateTime now = localNow();
  return dayNumber(now.year, now.month, now.day);
}

class ProcessingRun {
 public:
  ProcessingRun(RunMode mode, const Settings& settings)
      : mode_(mode), settings_(settings), config_(settings.config) {
    // Joined without a separator, since filebasedir brings its own at its end.
    sections_.tempInfPath = config_.filebasedir + "TEMP.INF";
    sections_.ntempInfPath = config_.filebasedir + "NTEMP.INF";
  }

  int run() {
    source_ = openAreaSource(config_);
    // Does not return, so the code below uses source_ without testing it again.
    if (!source_) stopWithoutAreaDefinitions(areaDefinitionPath(config_));
    prepareCommand();
    // The clamp keeps the index inside the groups array and makes at least one pass: a groupCount
    // of 0 still passes groups[0].
    const int passes = mode_ == RunMode::Init ? 1 : std::clamp(settings_.groupCount, 1, kMaxGroups);
    for (int g = 0; g < passes; ++g) groupPass(settings_.groups[static_cast<std::size_t>(g)]);
    // finishCommand does not use the source; no groupPass may follow this line.
    source_.reset();
    return finishCommand();
  }

 private:
  // Init fills none of the three optionals, so each later use of them must stay behind the same
  // test of mode_.
  void prepareCommand() {
    if (mode_ == RunMode::Announce) {
      announce_.emplace(settings_);
      announce_->create();
    } else if (mode_ == RunMode::Filelist) {
      // One clock reading serves both, so the text lists and the web lists carry the same date.
      const LocalDateTime now = localNow();
      lists_.emplace(settings_, listDateText(now));
      lists_->prepare();
      web_.emplace(config_, now, listDateText(now));
      if (reportWebListFailures(web_->open())) webListLost_ = true;
    }
  }

  void groupPass(const GroupConfig& group) {
    source_->restart();
    std::uint32_t newFiles = 0;
    std::uint32_t sizeKb = 0;
    openSectionFiles();
    AreaRecord area;
    // kEnd ends the pass and a negative status is an error; otherwise area holds the next record.
    for (int status; (status = source_->next(area)) != AreaSource::kEnd;) {
      if (status < 0) reportError(status);
      if (!takesPartByMedium(area, mode_, config_)) continue;
      if (mode_ == RunMode::Init) {
        writeAreaSnapshot(area, config_);
      } else if (mode_ == RunMode::Announce) {
        // A noannounce group skips all its areas, so newFiles stays 0 and nothing is announced for
        // it.
        if (!group.announce || !groupAdmits(group, area)) continue;
        AreaScanResult scan = scanArea(area, config_, mode_, false, todayDayNumber(), targets());
        newFiles += scan.written;
        sizeKb += scan.sizeKb;
      } else {
        // A nolist group is scanned all the same, but it is not given the web lists and adds no
        // statistics entry.
        if (!groupAdmits(group, area)) continue;
        ScanTargets scanTargets = targets();
        if (group.list && !web_->none()) scanTargets.listed = &*web_;
        AreaScanResult scan = scanArea(area, config_, mode_, group.list, todayDayNumber(), scanTargets);
        if (group.list) stats_.append(AreaStatsEntry{area.description, scan.sizeKb, scan.written});
      }
    }
    // Closed before the hand-over, because the next steps get only the paths and need the whole
    // text on disk.
    closeSectionFiles();
    if (mode_ == RunMode::Announce && newFiles > 0)
      announce_->announceGroup(group, newFiles, sizeKb, sections_.tempInfPath);
    if (mode_ == RunMode::Filelist)
      lists_->copyGroup(group, sections_.tempInfPath, sections_.ntempInfPath);
  }

  ScanTargets targets() {
    return ScanTargets{sections_.tempInf, mode_ == RunMode::Filelist ? &sections_.ntempInf : nullptr, top_};
  }

  void openSectionFiles() {
    if (!sections_.tempInf.createWorkFile(sections_.tempInfPath)) reportError(kErrTempFile);
    if (mode_ == RunMode::Filelist && !sections_.ntempInf.createWorkFile(sections_.ntempInfPath))
      reportError(kErrTempFile);
  }

  // A section file that lost text would lose announcements or list entries
  // of files the snapshots already count as announced.
  void closeSectionFiles() {
    if (!sections_.tempInf.close()) stopOnLostSectionFile(sections_.tempInfPath);
    if (mode_ == RunMode::Filelist && !sections_.ntempInf.close())
      stopOnLostSectionFile(sections_.ntempInfPath);
  }

  int finishCommand() {
    if (mode_ == RunMode::Announce) return announce_->finish();
    if (mode_ == RunMode::Filelist) {
      int status = lists_->finish(top_, stats_);
      // The call stands left of the || so that the web lists are finished and reported even when
      // webListLost_ is already set.
      if (reportWebListFailures(web_->finish(top_, stats_)) || webListLost_) status = 1;
      return status;
    }
    return 0;
  }

  const RunMode mode_;
  const Settings& settings_;
  const Config& config_;
  std::unique_ptr<AreaSource> source_;
  std::optional<AnnounceRun> announce_;
  std::optional<ListRun> lists_;
  std::optional<WebLists> web_;
  // Keeps a failure at opening until finishCommand, which turns it into status 1.
  bool webListLost_ = false;
  SectionFiles sections_;
  TopDownloadsTable top_;
  AreaStatsTable stats_;
};

}  // namespace

int runProcessing(RunMode mode, const Settings& settings) {
  return ProcessingRun(mode, settings).run();
}

}  // namespace heraldo
