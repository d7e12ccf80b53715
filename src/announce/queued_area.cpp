/*
 * Finds the configured area a waiting message should go to, although the configuration may have
 * changed since it was queued. findQueuedArea tries the ways to recognise the area in turn: place
 * and path for the earlier layout, otherwise tag, then path, then a corrected path. The helpers
 * work with indices into settings.areas, treat a slot with an empty path as undefined, and give no
 * value instead of picking between different paths.
 */
#include "announce/queued_area.h"

#include <algorithm>
#include <vector>

#include "platform/ascii_case.h"

namespace heraldo {
namespace {

// The one destination among `candidates` (indices into the areas), or none
// when they lead to more than one path.
std::optional<std::size_t> soleDestination(const Settings& settings, const std::vector<std::size_t>& candidates) {
  if (candidates.empty()) return std::nullopt;
  const std::string& path = settings.areas[candidates.front()].path;
  for (std::size_t index : candidates)
    if (settings.areas[index].path != path) return std::nullopt;
  return candidates.front();
}

// Indices come out in ascending order, so the front that soleDestination returns is the first
// matching slot.
std::vector<std::size_t> areasWhere(const Settings& settings, const auto& matches) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < settings.areas.size(); ++i)
    if (!settings.areas[i].path.empty() && matches(settings.areas[i])) found.push_back(i);
  return found;
}

std::optional<std::size_t> byPath(const Settings& settings, const std::string& path) {
  if (path.empty()) return std::nullopt;
  return soleDestination(settings, areasWhere(settings, [&](const MessageArea& a) { return a.path == path; }));
}

// The area at the message's place, if one is defined there.
std::optional<std::size_t> atPlace(const Settings& settings, const QueuedMessage& message) {
  if (message.messageArea == 0) return std::nullopt;
  // Places count from 1, so place 2 is index 1. Without the test above, place 0 would wrap round
  // to the largest unsigned value.
  const std::size_t index = message.messageArea - 1u;
  if (index >= settings.areas.size() || settings.areas[index].path.empty()) return std::nullopt;
  return index;
}

std::size_t definedAreas(const Settings& settings) {
  return static_cast<std::size_t>(std::count_if(settings.areas.begin(), settings.areas.end(),
                                                [](const MessageArea& a) { return !a.path.empty(); }));
}

// An untagged area whose path alone was corrected (see the header).
std::optional<std::size_t> pathCorrected(const Settings& settings, const QueuedMessage& message) {
  // With 2 areas then and 3 now, a line was inserted and the place may hold another area; a count
  // of 0 confirms nothing.
  if (!message.areaTag.empty() || message.areasThen == 0 || definedAreas(settings) != message.areasThen)
    return std::nullopt;
  const std::optional<std::size_t> index = atPlace(settings, message);
  if (!index || !settings.areas[*index].tag.empty()) return std::nullopt;
  return index;
}

}  // namespace

std::optional<std::size_t> findQueuedArea(const Settings& settings, const QueuedMessage& message) {
  const std::string& path = message.record.areaPath;
  if (message.earlierLayout) {
    const std::optional<std::size_t> index = atPlace(settings, message);
    if (index && settings.areas[*index].path == path) return index;
    if (std::optional<std::size_t> found = byPath(settings, path)) return found;
    return index;
  }
  if (!message.areaTag.empty()) {
    const std::vector<std::size_t> tagged =
        areasWhere(settings, [&](const MessageArea& a) { return equalsIgnoringCase(a.tag, message.areaTag); });
    // The message's path is not consulted here: a tag that leads to a single path wins even if the
    // base has moved.
    if (std::optional<std::size_t> sole = soleDestination(settings, tagged)) return sole;
    if (!tagged.empty()) {  // one Tag on several bases: the message's path chooses
      std::vector<std::size_t> samePath;
      for (std::size_t index : tagged)
        if (settings.areas[index].path == path) samePath.push_back(index);
      // This ends the search even without an answer: going on to byPath could pick an area with
      // the same path but another tag.
      return soleDestination(settings, samePath);
    }
  }
  if (std::optional<std::size_t> found = byPath(settings, path)) return found;
  return pathCorrected(settings, message);
}

std::string queuedAreaName(const QueuedMessage& message) {
  if (message.areaTag.empty()) return message.record.areaPath;
  return message.areaTag + " (" + message.record.areaPath + ")";
}

}  // namespace heraldo
