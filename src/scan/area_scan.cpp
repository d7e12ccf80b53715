#include "scan/area_scan.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "formats/area_directory.h"
#include "formats/section_layout.h"
#include "platform/dir_search.h"
#include "config/errors.h"
#include "scan/day_number.h"
#include "scan/download_counter.h"
#include "scan/files_bbs.h"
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
  AreaScan(const AreaRecord& area, const Config& config, RunMode mode, bool listSwitch, int today,
           const ScanTargets& targets)
      : area_(area),
        config_(config),
        announcing_(mode == RunMode::Announce),
        listSwitch_(listSwitch),
        today_(today),
        targets_(targets),
        counterWidth_(config.counter ? config.space : 0),
        directory_(areaDirectory(area, config.loradir)) {}

  AreaScanResult run() {
    printProgress(progressStart(area_.tag));
    if (targets_.listed) targets_.listed->beginArea(area_);
    if (announcing_) {
      const std::string path = snapshotPath(config_.filebasedir, area_.areaNumber);
      if (!snapshot_.open(path))
        return failed(Status(snapshot_.damaged() ? kErrSnapshotDamaged : kErrSnapshotCreate, path));
    }
    for (const FoundFile& found : findNormalFiles(directory_)) {
      if (equalsIgnoringCase(found.name, "FILES.BBS")) continue;
      ++examined_;
      Status status = scanFile(found);
      if (!status) return failed(status);
    }
    if (targets_.listed) targets_.listed->endArea(result_.written, result_.sizeKb);
    printProgress(announcing_ ? announceProgressEnd(result_.written, examined_)
                              : filelistProgressEnd(result_.written));
    return result_;
  }

 private:
  AreaScanResult failed(Status status) {
    result_.status = std::move(status);
    return result_;
  }

  Status scanFile(const FoundFile& found) {
    const SnapshotRecord record{snapshotName(found.name), found.size, found.dosDate, found.dosTime};
    if (announcing_ && isKnown(record)) return Status::ok();
    if (!filesBbs_.loaded()) {
      Status read = filesBbs_.read(directory_ + "FILES.BBS");
      if (read.code() == kErrFilesBbsMissing) reportError(read);  // the table stays empty
      else if (!read) return read;
    }
    std::optional<std::size_t> lineIndex = filesBbs_.descriptionLine(found.name);
    if (!lineIndex) return Status::ok();
    if (announcing_ && !targets_.newFiles->take(area_.areaNumber, record)) return kErrSnapshotCreate;
    const std::string& line = filesBbs_.line(*lineIndex);
    std::size_t space = line.find(' ');
    if (space == std::string::npos) return Status::ok();

    const EntryFile file{upperCase(found.name), found.size, found.dosDate};
    const bool recent = targets_.ntempInf != nullptr && !announcing_ &&
                        isRecent(today_, dayNumberOfDosDate(found.dosDate), config_.newfilesdays);
    writeSectionHeaders(recent);
    ++result_.written;
    result_.sizeKb += sizeKbForTotal(found.size);

    std::string_view description = withoutLeadingSpaces(std::string_view(line).substr(space + 1));
    if (listSwitch_ && startsWithCounter(description)) {
      std::int32_t count = downloadCount(description);
      if (count != 0) targets_.top.offer(topDownloadsText(file.name, description), count);
    }
    if (!config_.counter && startsWithCounter(description))
      description.remove_prefix(std::min<std::size_t>(config_.space, description.size()));

    const auto continuation = filesBbs_.continuationLines(*lineIndex, config_.forcemulti);
    targets_.tempInf.write(listEntryText(file, recent, description, counterWidth_, continuation));
    if (recent) targets_.ntempInf->write(listEntryText(file, false, description, counterWidth_, continuation));
    if (targets_.listed) listFile(file, description, continuation);
    return Status::ok();
  }

  bool isKnown(const SnapshotRecord& record) const {
    return snapshot_.knows(record) || targets_.newFiles->holds(area_.areaNumber, record);
  }

  // With counters off the list's description has lost its counter field
  // already; with counters on the field becomes the counter of its own.
  void listFile(const EntryFile& file, std::string_view description,
                const std::vector<std::string_view>& continuation) {
    CounterField field{std::nullopt, description};
    if (config_.counter) field = splitCounterField(description);
    targets_.listed->file(ListedFile{file.name, file.size, file.dosDate, field.count, field.text, continuation});
  }

  void writeSectionHeaders(bool recent) {
    if (result_.written == 0) writeAreaSectionHeader(targets_.tempInf, area_, config_.forceheaderleft);
    if (recent && !anyRecent_) {
      writeAreaSectionHeader(*targets_.ntempInf, area_, config_.forceheaderleft);
      anyRecent_ = true;
    }
  }

  const AreaRecord& area_;
  const Config& config_;
  const bool announcing_;
  const bool listSwitch_;
  const int today_;
  const ScanTargets& targets_;
  const unsigned counterWidth_;
  const std::string directory_;
  SnapshotFile snapshot_;
  FilesBbs filesBbs_;
  std::uint32_t examined_ = 0;
  bool anyRecent_ = false;
  AreaScanResult result_;
};

}  // namespace

AreaScanResult scanArea(const AreaRecord& area, const Config& config, RunMode mode, bool listSwitch,
                        int today, const ScanTargets& targets) {
  return AreaScan(area, config, mode, listSwitch, today, targets).run();
}

}  // namespace heraldo
