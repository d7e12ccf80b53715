#pragma once
// The JAM bases whose ActiveMsgs this process has counted through (or has
// itself set by an append), with the base header's ModCounter and the
// index records as they then stood. Counting reads every index record and
// message header, so a base whose count differs from its index (as after
// deletions) is counted once per process, not at every message: while
// ModCounter, ActiveMsgs and the number of records are exactly as seen,
// nobody has changed the base since (every JAM writer raises ModCounter),
// and the count is still right.
#include <cstdint>
#include <string>

#include "msgbase/jam_base_header.h"

namespace heraldo {

// Whether the base at `headerPath` stands exactly as last remembered.
bool jamCountSeen(const std::string& headerPath, const JamBaseHeader& header, std::uint64_t records);

// The base now stands so, with a count that is right (or not ours to judge).
void rememberJamCount(const std::string& headerPath, const JamBaseHeader& header,
                      std::uint64_t records);

}  // namespace heraldo
