#pragma once
// Which areas take part in a group pass.
#include "formats/area_record.h"
#include "config/config.h"
#include "config/run_mode.h"

namespace heraldo {

// A CD-ROM area takes part only in filelist runs with `cdfilelist`; every
// other area passes this test.
bool takesPartByMedium(const AreaRecord& area, RunMode mode, const Config& config);

// The group admits the area: its group number is one of the group's numbers
// (slots holding unusedSlot hold no number) and its access level lies within
// minlevel..maxlevel, both included.
bool groupAdmits(const GroupConfig& group, const AreaRecord& area);

}  // namespace heraldo
