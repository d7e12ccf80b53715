/*
 * Keeps one snapshot per header path for the life of the process, guarded by a single mutex.
 * Remembering a path again replaces its snapshot, and a lookup succeeds only when all three
 * numbers agree.
 */
#include "msgbase/jam_counts_seen.h"

#include <map>
#include <mutex>

namespace heraldo {
namespace {

struct Seen {
  std::uint32_t modCounter;
  std::uint32_t activeMsgs;
  std::uint64_t records;
};

std::mutex seenLock;
// The map is returned unguarded, so callers must hold seenLock for as long as they use it or its
// iterators.
std::map<std::string, Seen>& seenBases() {
  static std::map<std::string, Seen> bases;
  return bases;
}

}  // namespace

bool jamCountSeen(const std::string& headerPath, const JamBaseHeader& header, std::uint64_t records) {
  std::lock_guard<std::mutex> hold(seenLock);
  auto found = seenBases().find(headerPath);
  return found != seenBases().end() && found->second.modCounter == header.modCounter &&
         found->second.activeMsgs == header.activeMsgs && found->second.records == records;
}

void rememberJamCount(const std::string& headerPath, const JamBaseHeader& header,
                      std::uint64_t records) {
  std::lock_guard<std::mutex> hold(seenLock);
  seenBases()[headerPath] = Seen{header.modCounter, header.activeMsgs, records};
}

}  // namespace heraldo
