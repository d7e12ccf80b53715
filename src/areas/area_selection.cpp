/*
 * Decides from an area's record alone whether a run mode and a group take it; the two tests are
 * independent.
 */
#include "areas/area_selection.h"

#include <algorithm>

namespace heraldo {

bool takesPartByMedium(const AreaRecord& area, RunMode mode, const Config& config) {
  return area.cdrom == 0 || (mode == RunMode::Filelist && config.cdfilelist);
}

bool groupAdmits(const GroupConfig& group, const AreaRecord& area) {
  bool numberListed = std::any_of(group.group.begin(), group.group.end(), [&](std::int16_t n) {
    // An area numbered unusedSlot must not match an empty slot.
    return n != unusedSlot && n == area.groupNumber;
  });
  return numberListed && area.accessLevel >= group.minlevel && area.accessLevel <= group.maxlevel;
}

}  // namespace heraldo
