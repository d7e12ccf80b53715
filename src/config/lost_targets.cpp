/*
 * Works out which message areas a group's announcements reach and reports group numbers that reach
 * none. The count of defined areas bounds the other two functions: one collects the valid numbers
 * of a group, the other turns the remaining ones into failures.
 */
#include "config/lost_targets.h"

#include <string>

namespace heraldo {

int definedMessageAreas(const Settings& settings) {
  // Counting ends at the first empty path, so an area behind a gap is not counted.
  int count = 0;
  while (count < kMaxMessageAreas && !settings.areas[static_cast<std::size_t>(count)].path.empty()) ++count;
  return count;
}

std::vector<int> targetAreaNumbers(const Settings& settings, const GroupConfig& group) {
  std::vector<int> numbers;
  // Only the first slot decides this.
  const bool everyArea = group.announceto[0] == static_cast<std::uint16_t>(unusedSlot);
  for (int number = 1; number <= definedMessageAreas(settings); ++number) {
    bool named = false;
    for (std::uint16_t target : group.announceto) named = named || target == number;
    if (everyArea || named) numbers.push_back(number);
  }
  return numbers;
}

std::vector<Status> targetsBeyondAreas(const Settings& settings) {
  std::vector<Status> failures;
  const int defined = definedMessageAreas(settings);
  for (int g = 0; g < settings.groupCount; ++g) {
    const GroupConfig& group = settings.groups[static_cast<std::size_t>(g)];
    if (!group.announce) continue;
    for (std::uint16_t target : group.announceto) {
      if (target == static_cast<std::uint16_t>(unusedSlot)) continue;
      if (target >= 1 && target <= defined) continue;
      // The number as it was written: a negative one is stored wrapped.
      const int written = target > 32767 ? static_cast<int>(target) - 65536 : target;
      // A stored 65533 is reported as 65533 - 65536 = -3.
      failures.emplace_back(kErrTargetBeyondAreas, group.subject, std::to_string(written));
    }
  }
  return failures;
}

}  // namespace heraldo
