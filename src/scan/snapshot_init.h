#pragma once
#include "formats/area_record.h"
#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

// The init work on one area: writes its snapshot afresh with one record per
// file of the area directory (FILES.BBS included), in directory order, and
// prints the progress line with the count of files other than FILES.BBS.
// A snapshot that cannot be created leaves the area without one and the
// progress line unfinished; a write that fails is error 220. The snapshot
// is durable, its directory entry only once the caller has synced
// filebasedir (syncDirectory) after the last area.
Status writeAreaSnapshot(const AreaRecord& area, const Config& config);

}  // namespace heraldo
