/*
 * Picks the message areas that receive a group's announcement by walking the configured areas in
 * number order and pairing each chosen one with an address, its own aka or the system's.
 */
#include "announce/announce_targets.h"

#include <algorithm>

namespace heraldo {
namespace {

bool targetsEveryArea(const GroupConfig& group) {
  return group.announceto[0] == static_cast<std::uint16_t>(unusedSlot);
}

bool listsArea(const GroupConfig& group, int number) {
  return std::find(group.announceto.begin(), group.announceto.end(), number) != group.announceto.end();
}

FidoAddress areaAddress(const Config& config, const MessageArea& area) {
  // A zone of 0 means the area has no aka, whatever else that address holds.
  return area.aka.zone != 0 ? area.aka : config.address;
}

}  // namespace

std::vector<AnnounceTarget> announceTargets(const Settings& settings, const GroupConfig& group) {
  std::vector<AnnounceTarget> targets;
  for (int number = 1; number <= kMaxMessageAreas; ++number) {
    const MessageArea& area = settings.areas[number - 1];
    if (area.path.empty()) break;
    if (targetsEveryArea(group) || listsArea(group, number))
      targets.push_back({&area, areaAddress(settings.config, area)});
  }
  return targets;
}

}  // namespace heraldo
