#pragma once
// A group's AnnounceTo number that names no message area: its announcements
// would be written nowhere while their files still enter the snapshots, so
// announce refuses to start and check reports it, in the same words.
#include <cstdint>
#include <vector>

#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

// The message areas the Area lines define (numbered 1 up to this count).
int definedMessageAreas(const Settings& settings);

// The numbers of the message areas a group's announcements go to: every
// defined one without an AnnounceTo line, else those its numbers name.
std::vector<int> targetAreaNumbers(const Settings& settings, const GroupConfig& group);

// One failure per AnnounceTo number beyond the Area lines, in the order of
// the groups and their numbers; groups with noannounce announce nothing and
// are left out.
std::vector<Status> targetsBeyondAreas(const Settings& settings);

}  // namespace heraldo
