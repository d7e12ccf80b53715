#pragma once
// A command that changes the board (init, announce, filelist) as the pass
// loop drives it: prepared once, then one pass over the board's areas per
// group, each area offered in the order of the definition file, then
// finished. Each command decides itself which areas it takes and what a
// pass makes of them; the loop only walks the areas.
#include <span>

#include "config/config.h"
#include "config/errors.h"
#include "formats/area_record.h"

namespace heraldo {

class CommandRun {
 public:
  virtual ~CommandRun() = default;

  // The groups, one pass each, in order.
  virtual std::span<const GroupConfig> passes() const = 0;
  // Before the first pass, with the area definitions open.
  virtual Status prepare() = 0;
  virtual Status beginPass(const GroupConfig& group) = 0;
  virtual Status takeArea(const GroupConfig& group, const AreaRecord& area) = 0;
  virtual Status endPass(const GroupConfig& group) = 0;
  // A failure stopped a pass: what must be kept of the work done so far.
  virtual void passStopped() {}
  // After the last pass, with the area definitions closed: the run's exit
  // status, or the failure that stops it before its end.
  virtual Result<int> finish() = 0;
};

// The groups of HERALDO.CFG, one pass each (at least one, at most kMaxGroups).
std::span<const GroupConfig> configuredGroups(const Settings& settings);

}  // namespace heraldo
