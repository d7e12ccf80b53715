/*
 * Gives a view into the settings' own group array, so settings must outlive it.
 */
#include "areas/command_run.h"

#include <algorithm>

namespace heraldo {

std::span<const GroupConfig> configuredGroups(const Settings& settings) {
  return std::span<const GroupConfig>(settings.groups).first(
      static_cast<std::size_t>(std::clamp(settings.groupCount, 1, kMaxGroups)));
}

}  // namespace heraldo
