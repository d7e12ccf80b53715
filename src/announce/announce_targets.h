#pragma once
#include <vector>

#include "config/config.h"

namespace heraldo {

struct AnnounceTarget {
  const MessageArea* area;  // points into the Settings
  FidoAddress address;      // the area's aka, otherwise the system address
};

// The message areas that receive a group's announcement, in the order of
// their numbers. Areas are numbered from 1 in configuration order; the list
// ends at the first area without a path. A group without an `announceto`
// line (first slot unused) targets every area; otherwise an area is a
// target when its number is one of the slots.
std::vector<AnnounceTarget> announceTargets(const Settings& settings, const GroupConfig& group);

}  // namespace heraldo
