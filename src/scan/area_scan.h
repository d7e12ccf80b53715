#pragma once
// The area scan: one area in one group pass of an announce or filelist run.
// It walks the area directory, finds each file's description in FILES.BBS
// and writes its list entry into the section files; in announce runs only
// files the snapshot does not know are written, and each is handed to the
// run's new-file sink, which commits it to the snapshot with the
// announcement.
#include <cstdint>

#include "formats/area_record.h"
#include "platform/text_file.h"
#include "config/config.h"
#include "config/errors.h"
#include "config/run_mode.h"
#include "scan/listed_file_sink.h"
#include "scan/new_file_sink.h"
#include "scan/top_downloads.h"

namespace heraldo {

struct ScanTargets {
  TextWriter& tempInf;
  TextWriter* ntempInf;     // open in filelist runs only
  TopDownloadsTable& top;   // offered to only when the list switch is on
  ListedFileSink* listed = nullptr;  // the web lists, for scans of listed groups
  NewFileSink* newFiles = nullptr;   // announce runs only: where new files go
};

struct AreaScanResult {
  std::uint32_t written = 0;  // files whose entries were written
  std::uint32_t sizeKb = 0;   // their size total
  Status status;              // a fatal failure stops the scan where it happened
};

// `today` is the day number (day_number.h) of the scan's date. Fatal errors
// (220 snapshot or new file not kept, 217/218 FILES.BBS) stop the scan and come back in the
// result; a missing FILES.BBS is reported (219) for every file that needs
// it, and the scan goes on.
AreaScanResult scanArea(const AreaRecord& area, const Config& config, RunMode mode, bool listSwitch,
                        int today, const ScanTargets& targets);

}  // namespace heraldo
