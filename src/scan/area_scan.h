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
#include "scan/description_import.h"
#include "scan/listed_file_sink.h"
#include "scan/new_file_sink.h"
#include "scan/top_downloads.h"

namespace heraldo {

// Where an announce scan puts what it finds: the entries of the files the
// snapshot does not know into TEMP.INF, and the files themselves to the run.
// With `descriptions` (DizImport), a new file without a FILES.BBS line may
// get its line from the file itself first (description_import.h).
struct AnnounceScanTarget {
  TextWriter& tempInf;
  NewFileSink& newFiles;
  DescriptionImport* descriptions = nullptr;
};

// Where a filelist scan puts what it finds: every entry into TEMP.INF, the
// entries of recent files also into NTEMP.INF. A listed group's files (no
// nolist) also count for the top downloads, and go to `listed`.
struct ListScanTarget {
  TextWriter& tempInf;
  TextWriter& ntempInf;
  int today;                // the day number (day_number.h) of the list date
  bool groupListed;
  TopDownloadsTable& top;   // offered to for listed groups only
  ListedFileSink& listed;   // the web lists (NoListedFiles when none are fed)
};

struct AreaScanResult {
  std::uint32_t written = 0;  // files whose entries were written
  std::uint32_t sizeKb = 0;   // their size total
  Status status;              // a fatal failure stops the scan where it happened
};

// Fatal errors (220 snapshot or new file not kept, 217/218 FILES.BBS) stop
// the scan and come back in the result; a missing FILES.BBS is reported
// (219) for every file that needs it, and the scan goes on.
AreaScanResult scanArea(const AreaRecord& area, const Config& config, const AnnounceScanTarget& target);
AreaScanResult scanArea(const AreaRecord& area, const Config& config, const ListScanTarget& target);

}  // namespace heraldo
