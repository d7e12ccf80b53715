#pragma once
// The files an announce scan finds new. The scan does not add them to the
// area's snapshot itself: the run keeps them and commits them together with
// the announcement that covers them, so that a run that stops or is killed
// before its announcement is safe leaves every snapshot as it was.
#include <cstdint>

#include "formats/snapshot_record.h"

namespace heraldo {

class NewFileSink {
 public:
  virtual ~NewFileSink() = default;
  // Whether the run took this file already: earlier in the same scan, or in
  // an earlier group's pass over the same area (which the snapshot does not
  // show yet).
  virtual bool holds(std::int16_t areaNumber, const SnapshotRecord& file) const = 0;
  // Takes a new file. False when it could not be kept; the run stops then.
  virtual bool take(std::int16_t areaNumber, const SnapshotRecord& file) = 0;
};

}  // namespace heraldo
