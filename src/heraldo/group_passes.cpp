#include "heraldo/group_passes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "announce/announce_run.h"
#include "announce/announcement_queue.h"
#include "heraldo/tosser_notice.h"
#include "areas/area_selection.h"
#include "areas/area_source.h"
#include "lists/list_failures.h"
#include "lists/list_run.h"
#include "platform/binary_file.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dir_names.h"
#include "platform/text_file.h"
#include "scan/area_scan.h"
#include "scan/area_stats.h"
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

// A web list that is lost does not stop the run (the text lists matter
// more); the run ends with status 1. True when there was any.
bool reportWebListFailures(const std::vector<WebListFailure>& failures) {
  for (const WebListFailure& f : failures) {
    reportError(f.created ? listWriteFailed(f.kind, f.name) : listNotCreated(f.kind, f.name));
  }
  return !failures.empty();
}

int todayDayNumber() {
  LocalDateTime now = localNow();
  return dayNumber(now.year, now.month, now.day);
}

class ProcessingRun {
 public:
  ProcessingRun(RunMode mode, const Settings& settings)
      : mode_(mode), settings_(settings), config_(settings.config) {
    sections_.tempInfPath = config_.filebasedir + "TEMP.INF";
    sections_.ntempInfPath = config_.filebasedir + "NTEMP.INF";
  }

  // Steps: area definitions, the command's preparation, one pass per
  // group, the command's end phase.
  CommandEnd run() {
    Status opened;
    source_ = openAreaSource(config_, opened);
    if (!source_) return stop(opened);
    if (Status status = prepareCommand(); !status) return stop(status);
    const int passes = mode_ == RunMode::Init ? 1 : std::clamp(settings_.groupCount, 1, kMaxGroups);
    for (int g = 0; g < passes; ++g) {
      if (Status status = groupPass(settings_.groups[static_cast<std::size_t>(g)]); !status) {
        if (mode_ == RunMode::Init) syncDirectory(config_.filebasedir);  // the snapshots written so far
        return stop(status);
      }
    }
    source_.reset();
    if (mode_ == RunMode::Init) syncDirectory(config_.filebasedir);  // every snapshot's new name at once
    if (mode_ == RunMode::Announce) {
      if (Status status = announce_->commit(); !status) return stop(status);
    }
    return CommandEnd{finishCommand(), true};
  }

 private:
  // The one place where a fatal failure of the run is printed.
  static CommandEnd stop(const Status& failure) {
    reportError(failure);
    return CommandEnd{1, false};
  }

  Status prepareCommand() {
    if (mode_ == RunMode::Announce) {
      announce_.emplace(settings_);
      if (Status status = deliverWaiting(); !status) return status;
      return announce_->create();
    }
    if (mode_ == RunMode::Filelist) {
      const LocalDateTime now = localNow();
      lists_.emplace(settings_, listDateText(now));
      if (Status status = lists_->prepare(); !status) return status;
      web_.emplace(config_, now, listDateText(now));
      if (reportWebListFailures(web_->open())) webListLost_ = true;
    }
    return Status::ok();
  }

  Status groupPass(const GroupConfig& group) {
    source_->restart();
    std::uint32_t newFiles = 0;
    std::uint32_t sizeKb = 0;
    if (Status status = openSectionFiles(); !status) return status;
    AreaRecord area;
    for (int next; (next = source_->next(area)) != AreaSource::kEnd;) {
      if (next < 0) return source_->failure(next);
      if (!takesPartByMedium(area, mode_, config_)) continue;
      if (mode_ == RunMode::Init) {
        if (Status status = writeAreaSnapshot(area, config_); !status) return status;
      } else if (mode_ == RunMode::Announce) {
        if (!group.announce || !groupAdmits(group, area)) continue;
        ScanTargets scanTargets = targets();
        scanTargets.newFiles = &*announce_;
        AreaScanResult scan = scanArea(area, config_, mode_, false, todayDayNumber(), scanTargets);
        if (!scan.status) return scan.status;
        newFiles += scan.written;
        sizeKb += scan.sizeKb;
      } else {
        if (!groupAdmits(group, area)) continue;
        ScanTargets scanTargets = targets();
        if (group.list && !web_->none()) scanTargets.listed = &*web_;
        AreaScanResult scan = scanArea(area, config_, mode_, group.list, todayDayNumber(), scanTargets);
        if (!scan.status) return scan.status;
        if (group.list) stats_.append(AreaStatsEntry{area.description, scan.sizeKb, scan.written});
      }
    }
    if (Status status = closeSectionFiles(); !status) return status;
    if (mode_ == RunMode::Announce && newFiles > 0)
      return announce_->announceGroup(group, newFiles, sizeKb, sections_.tempInfPath);
    if (mode_ == RunMode::Filelist)
      return lists_->copyGroup(group, sections_.tempInfPath, sections_.ntempInfPath);
    return Status::ok();
  }

  ScanTargets targets() {
    return ScanTargets{sections_.tempInf, mode_ == RunMode::Filelist ? &sections_.ntempInf : nullptr, top_};
  }

  Status openSectionFiles() {
    if (!sections_.tempInf.createWorkFile(sections_.tempInfPath)) return kErrTempFile;
    if (mode_ == RunMode::Filelist && !sections_.ntempInf.createWorkFile(sections_.ntempInfPath))
      return kErrTempFile;
    return Status::ok();
  }

  // A section file that lost text would lose announcements or list entries
  // of files the snapshots already count as announced.
  Status closeSectionFiles() {
    if (!sections_.tempInf.close()) return Status(kErrSectionFileLost, sections_.tempInfPath);
    if (mode_ == RunMode::Filelist && !sections_.ntempInf.close())
      return Status(kErrSectionFileLost, sections_.ntempInfPath);
    return Status::ok();
  }

  // Queued announcements of earlier runs: their new files go into the
  // snapshots first (a run killed after queueing them may not have added
  // them), then heraldow gets them, oldest first, until one cannot be
  // delivered. Only a snapshot that cannot be written stops the run.
  Status deliverWaiting() {
    std::vector<QueueEntry> waiting;
    if (!listQueue(config_.filebasedir, waiting))
      return Status(kErrQueueRead, config_.filebasedir, std::strerror(errno));
    for (const QueueEntry& item : waiting) {
      Status committed = commitQueuedFiles(config_.filebasedir, item);
      if (committed.code() == kErrQueueItemDamaged) {
        reportError(committed);  // set aside: the items after it go on
        setAside_ = true;
      } else if (!committed) {
        return committed;
      }
    }
    for (const QueueEntry& item : waiting) {
      if (queueTrouble_) break;
      if (!fileExists(config_.filebasedir + item.name)) continue;  // set aside above
      printToConsole("\xFE Delivering queued announcement " + config_.filebasedir + item.name + "\n");
      deliver(item, true);
    }
    return Status::ok();
  }

  // One queue item to heraldow; a failure leaves it (and every later one)
  // waiting.
  void deliver(const QueueEntry& item, bool mayBeStoredAlready) {
    Delivery delivery = deliverQueueItem(settings_, item, announce_->host().heraldowPath, mayBeStoredAlready);
    if (!delivery.problem) {
      reportError(delivery.problem);
      queueTrouble_ = true;
      return;
    }
    for (std::size_t i = 0; i < delivery.areasServed.size(); ++i)
      if (delivery.areasServed[i]) served_[i] = true;
  }

  // Every run says when announcements wait; an announce run ends with
  // status 1 then.
  bool reportWaiting() {
    std::vector<QueueEntry> waiting;
    if (!listQueue(config_.filebasedir, waiting) || waiting.empty()) return false;
    reportError(Status(kErrQueueWaiting, config_.filebasedir,
                       std::to_string(waiting.size()) + (waiting.size() == 1 ? " item" : " items")));
    return true;
  }

  int finishCommand() {
    if (mode_ == RunMode::Announce) {
      if (announce_->committedItem() && !queueTrouble_) deliver(*announce_->committedItem(), false);
      std::vector<const MessageArea*> announced;
      for (std::size_t i = 0; i < served_.size(); ++i)
        if (served_[i]) announced.push_back(&settings_.areas[i]);
      int told = tellTosser(config_, announced);
      bool waits = reportWaiting();
      return waits || queueTrouble_ || setAside_ ? 1 : told;
    }
    if (mode_ == RunMode::Filelist) {
      int status = lists_->finish(top_, stats_);
      if (reportWebListFailures(web_->finish(top_, stats_)) || webListLost_) status = 1;
      reportWaiting();
      return status;
    }
    reportWaiting();
    return 0;
  }

  const RunMode mode_;
  const Settings& settings_;
  const Config& config_;
  std::unique_ptr<AreaSource> source_;
  std::optional<AnnounceRun> announce_;
  std::optional<ListRun> lists_;
  std::optional<WebLists> web_;
  bool webListLost_ = false;
  bool queueTrouble_ = false;  // an item could not be delivered
  bool setAside_ = false;      // a damaged item was set aside
  std::array<bool, kMaxMessageAreas> served_{};  // message areas that received messages
  SectionFiles sections_;
  TopDownloadsTable top_;
  AreaStatsTable stats_;
};

}  // namespace

CommandEnd runProcessing(RunMode mode, const Settings& settings) {
  return ProcessingRun(mode, settings).run();
}

}  // namespace heraldo
