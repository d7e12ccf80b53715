#pragma once
// Which message area of HERALDO.CFG a queued message belongs to now.
//
// A message names its area by what identifies it, not by where its Area
// line stands, so that lines inserted, removed or moved while it waits never
// send it elsewhere:
//   - by its Tag, compared without regard to case;
//   - else (no Tag then, or no area has that Tag now) by its path as
//     HERALDO.CFG wrote it then.
// Several matches are taken only when they all lead to the same path (the
// same message base, written twice in HERALDO.CFG); among a Tag's matches
// of different paths the one with the message's path is taken.
//
// An area without a Tag whose path was corrected while its message waited
// is still recognised when nothing else changed that could be mistaken for
// it: as many Area lines as then, and the line at its place still without a
// Tag (an inserted or a removed line changes the count). Anything else (no
// match, or a choice between bases) is unrecognised, and the message is set
// aside rather than guessed.
//
// Items of the earlier layout name a position; they were written against
// the same HERALDO.CFG, and the path their records carry confirms it: the
// area at that position when its path agrees, else the area with that path,
// else (as such items always were) the area at that position.
#include <optional>

#include "announce/queue_item.h"
#include "config/config.h"

namespace heraldo {

// The index in `settings.areas` of the message's area, if it is recognised.
std::optional<std::size_t> findQueuedArea(const Settings& settings, const QueuedMessage& message);

// How the area is named in messages to the sysop: "TAG (path)", or the path.
std::string queuedAreaName(const QueuedMessage& message);

}  // namespace heraldo
