#include "scan/area_scan.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "formats/area_directory.h"
#include "formats/section_layout.h"
#include "platform/dir_search.h"
#include "config/errors.h"
#include "config/text_input_errors.h"
#include "platform/console.h"
#include "platform/host_path.h"
#include "platform/system_error.h"
#include "scan/day_number.h"
#include "scan/download_counter.h"
#include "scan/files_bbs.h"
#include "scan/files_bbs_append.h"
#include "scan/list_entry.h"
#include "platform/ascii_case.h"
#include "scan/progress_line.h"
#include "scan/snapshot_file.h"
#include "formats/snapshot_record.h"

namespace heraldo {
namespace {

std::string_view withoutLeadingSpaces(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool startsWithCounter(std::string_view description) {
  return !description.empty() && description[0] == '[';
}

// The scan of one area, step by step; lives for one call of scanArea.
class AreaScan {
 public:
  AreaScan(const AreaRecord& area, const Config& config, const AnnounceScanTarget& target)
      : AreaScan(area, config, target.tempInf) {
    newFiles_ = &target.newFiles;
    descriptions_ = target.descriptions;
  }
  AreaScan(const AreaRecord& area, const Config& config, const ListScanTarget& target)
      : AreaScan(area, config, target.tempInf) {
    ntempInf_ = &target.ntempInf;
    today_ = target.today;
    if (target.groupListed) top_ = &target.top;
    listed_ = &target.listed;
  }

  AreaScanResult run() {
    printProgress(progressStart(area_.tag));
    if (listed_) listed_->beginArea(area_);
    if (announcing()) {
      const std::string path = snapshotPath(config_.filebasedir, area_.areaNumber);
      if (!snapshot_.open(path)) {
        if (isWrongKindError(snapshot_.error())) return failed(wrongKindStatus(path, snapshot_.error()));
        return failed(Status(snapshot_.damaged() ? kErrSnapshotDamaged : kErrSnapshotCreate, path,
                             snapshotFailureText(snapshot_.error())));
      }
    }
    for (const FoundFile& found : findNormalFiles(directory_)) {
      if (equalsIgnoringCase(found.name, "FILES.BBS")) continue;
      ++examined_;
      Status status = scanFile(found);
      if (!status) return failed(status);
    }
    if (listed_) listed_->endArea(result_.written, result_.sizeKb);
    // New files change the snapshots: a quiet run has something to tell.
    if (announcing() && result_.written > 0) showHeldConsole();
    printProgress(announcing() ? announceProgressEnd(result_.written, examined_)
                               : filelistProgressEnd(result_.written));
    return result_;
  }

 private:
  // What both kinds of scan share; the public constructors add the rest.
  AreaScan(const AreaRecord& area, const Config& config, TextWriter& tempInf)
      : area_(area),
        config_(config),
        tempInf_(tempInf),
        counterWidth_(config.counter ? config.space : 0),
        directory_(areaDirectory(area, config.loradir)) {}

  bool announcing() const { return newFiles_ != nullptr; }

  AreaScanResult failed(Status status) {
    result_.status = std::move(status);
    return result_;
  }

  Status scanFile(const FoundFile& found) {
    const SnapshotRecord record{snapshotName(found.name), found.size, found.dosDate, found.dosTime};
    if (announcing() && isKnown(found, record)) return Status::ok();
    if (!filesBbs_.loaded()) {
      Status read = filesBbs_.read(areaFilesList(area_, config_.loradir));
      // The table stays empty. Taking descriptions from the files, the scan
      // creates FILES.BBS with the first one; files still without one are
      // counted at the end of the run.
      if (read.code() == kErrFilesBbsMissing) {
        if (!descriptions_) reportError(read);
      }
      else if (!read) return read;
    }
    std::optional<std::size_t> lineIndex = filesBbs_.descriptionLine(found.name);
    if (!lineIndex && descriptions_) {
      Result<std::optional<std::size_t>> imported = importDescription(found);
      if (!imported) return imported.status();
      lineIndex = *imported;
    }
    if (!lineIndex) return Status::ok();
    if (announcing() && !newFiles_->take(area_.areaNumber, record)) return kErrSnapshotCreate;
    const std::string& line = filesBbs_.line(*lineIndex);
    std::size_t space = line.find(' ');
    if (space == std::string::npos) return Status::ok();

    const EntryFile file{upperCase(found.name), found.size, found.dosDate};
    const bool recent =
        ntempInf_ != nullptr && isRecent(today_, dayNumberOfDosDate(found.dosDate), config_.newfilesdays);
    writeSectionHeaders(recent);
    ++result_.written;
    result_.sizeKb += sizeKbForTotal(found.size);

    std::string_view description = withoutLeadingSpaces(std::string_view(line).substr(space + 1));
    if (top_ && startsWithCounter(description)) {
      std::int32_t count = downloadCount(description);
      if (count != 0) top_->offer(topDownloadsText(file.name, description), count);
    }
    if (!config_.counter && startsWithCounter(description))
      description.remove_prefix(std::min<std::size_t>(config_.space, description.size()));

    const auto continuation = filesBbs_.continuationLines(*lineIndex, config_.forcemulti);
    tempInf_.write(listEntryText(file, recent, description, counterWidth_, continuation));
    if (recent) ntempInf_->write(listEntryText(file, false, description, counterWidth_, continuation));
    if (listed_) listFile(file, found.name, recent, description, continuation);
    return Status::ok();
  }

  // A new file without a line: its line from the file itself, once it has
  // rested and when it holds a description. Otherwise it waits, counted.
  Result<std::optional<std::size_t>> importDescription(const FoundFile& found) {
    std::optional<std::size_t> line;
    if (!descriptions_->firstTry(area_, found)) return line;  // an earlier pass tried it
    if (descriptions_->settled(found)) {
      Result<bool> described = describe(found);
      if (!described) return described.status();
      if (*described) line = filesBbs_.descriptionLine(found.name);
    }
    if (!line) descriptions_->waits(area_);
    return line;
  }

  // Appends the file's description to FILES.BBS and reads the file again.
  // False when the file gives none or FILES.BBS does not take it (told).
  Result<bool> describe(const FoundFile& found) {
    const std::string filePath = directory_ + found.name;
    const std::string listPath = areaFilesList(area_, config_.loradir);
    auto refused = [&](const Status& why) {
      reportError(why);
      descriptions_->failed();
      return false;
    };
    const ArchiveText text = descriptions_->read(hostPath(filePath));
    if (text.outcome == ArchiveText::Outcome::Failed) return refused(Status(kErrDescriptionUnread, filePath, text.why));
    if (text.outcome != ArchiveText::Outcome::Found || text.lines.empty()) return false;
    if (!nameFitsFilesBbs(found.name))
      return refused(Status(kErrFilesBbsNotExtended, listPath, found.name,
                            "a blank or control character in the name would end it on its line"));
    Result<AppendOutcome> appended =
        appendDescription(listPath, found.name, filesBbsDescriptionLines(found.name, text.lines, counterWidth_));
    if (!appended) return refused(appended.status());
    Status read = filesBbs_.read(listPath);
    if (read.code() == kErrFilesBbsMissing) return refused(read);
    if (!read) return read;
    return true;
  }

  bool isKnown(const FoundFile& found, const SnapshotRecord& record) const {
    return snapshot_.knowsFound(found) || newFiles_->holds(area_.areaNumber, record);
  }

  // With counters off the list's description has lost its counter field
  // already; with counters on the field becomes the counter of its own.
  void listFile(const EntryFile& file, std::string_view diskName, bool recent, std::string_view description,
                const std::vector<std::string_view>& continuation) {
    CounterField field{std::nullopt, description};
    if (config_.counter) field = splitCounterField(description);
    listed_->file(
        ListedFile{file.name, file.size, file.dosDate, field.count, field.text, continuation, diskName, recent});
  }

  void writeSectionHeaders(bool recent) {
    if (result_.written == 0) writeAreaSectionHeader(tempInf_, area_, config_.forceheaderleft);
    if (recent && !anyRecent_) {
      writeAreaSectionHeader(*ntempInf_, area_, config_.forceheaderleft);
      anyRecent_ = true;
    }
  }

  const AreaRecord& area_;
  const Config& config_;
  TextWriter& tempInf_;
  // Announce scans: where new files go. Filelist scans: NTEMP.INF and the
  // list date, the top downloads (listed groups only) and the web lists.
  NewFileSink* newFiles_ = nullptr;
  DescriptionImport* descriptions_ = nullptr;
  TextWriter* ntempInf_ = nullptr;
  int today_ = 0;
  TopDownloadsTable* top_ = nullptr;
  ListedFileSink* listed_ = nullptr;
  const unsigned counterWidth_;
  const std::string directory_;
  SnapshotFile snapshot_;
  FilesBbs filesBbs_;
  std::uint32_t examined_ = 0;
  bool anyRecent_ = false;
  AreaScanResult result_;
};

}  // namespace

AreaScanResult scanArea(const AreaRecord& area, const Config& config, const AnnounceScanTarget& target) {
  return AreaScan(area, config, target).run();
}

AreaScanResult scanArea(const AreaRecord& area, const Config& config, const ListScanTarget& target) {
  return AreaScan(area, config, target).run();
}

}  // namespace heraldo
