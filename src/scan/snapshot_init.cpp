#include "scan/snapshot_init.h"

#include "formats/area_directory.h"
#include "platform/replaced_file.h"
#include "platform/dir_search.h"
#include "config/errors.h"
#include "config/text_input_errors.h"
#include "platform/system_error.h"
#include "platform/ascii_case.h"
#include "scan/progress_line.h"
#include "scan/snapshot_file.h"
#include "formats/snapshot_record.h"

namespace heraldo {

Status writeAreaSnapshot(const AreaRecord& area, const Config& config) {
  printProgress(progressStart(area.tag));
  const std::string directory = areaDirectory(area, config.loradir);
  // Written whole: a run stopped half-way leaves the old snapshot in place.
  ReplacedFile snapshot;
  const std::string path = snapshotPath(config.filebasedir, area.areaNumber);
  if (!snapshot.open(path)) {
    // A FIFO or directory at the name is not a snapshot to replace.
    if (isWrongKindError(snapshot.error())) return wrongKindStatus(path, snapshot.error());
    return Status::ok();
  }
  std::uint32_t files = 0;
  for (const FoundFile& found : findNormalFiles(directory)) {
    if (!equalsIgnoringCase(found.name, "FILES.BBS")) ++files;
    std::uint8_t bytes[kSnapshotRecordSize];
    encodeSnapshotRecord(SnapshotRecord{snapshotName(found.name), found.size, found.dosDate, found.dosTime},
                         bytes);
    snapshot.write(bytes, sizeof bytes);
    if (snapshot.failed()) return Status(kErrSnapshotCreate, path, snapshotFailureText(snapshot.error()));
  }
  printProgress(initProgressEnd(files));
  // The run syncs filebasedir once after the last snapshot.
  if (!snapshot.commit(ReplacedFile::DirectorySync::ByCaller))
    return Status(kErrSnapshotCreate, path, snapshotFailureText(snapshot.error()));
  return Status::ok();
}

}  // namespace heraldo
