#pragma once
// Area type 2: a Squish base. Every change happens under the lock on the
// first byte of name.sqd, held from "open message" to "close message"; the
// message itself is appended at "close message" in the order that
// squish_append.h sets out. The free chain is never used: new frames always
// go at end_frame, and no existing frame, index record or free frame is
// changed apart from the previous last frame's next_frame link.
#include <memory>
#include <string>
#include <string_view>

#include "msgbase/base_kind.h"
#include "msgbase/locked_base.h"
#include "msgbase/squish_base_header.h"
#include "msgbase/squish_names.h"

namespace heraldo {

class SquishArea : public LockedBase {
 public:
  // Opens the base. With CreateIfNeeded a new empty base is created when
  // neither file exists; when just one exists, the missing one is added only
  // if the other holds no message (a creation cut short), else the base is
  // refused. A base that fails its checks is refused and left as it is.
  static Result<std::unique_ptr<Area>> open(std::string_view name, OpenMode mode,
                                            const AreaOptions& options);

 private:
  SquishArea(std::string name, const SquishFileNames& files, const AreaOptions& options);

  Status checkOnOpen(bool locked) override;
  // Only what the append relies on is checked, so that its cost does not
  // grow with the base.
  Result<AppendPlanner> prepareAppend() override;

  // Reads the base header and checks it against both files.
  Result<SquishBaseHeader> readCheckedHeader();
  // `damage` as found, unless the base is at the moment another MsgAPI
  // writer leaves between counting a message and writing it
  // (squishMessageMidway): that is waited for, not damage.
  Status midwayOrDamaged(const SquishBaseHeader& header, const std::string& damage);

  std::uint64_t indexSize_ = 0;  // as read by the last check
};

const BaseKind& squishBaseKind();

}  // namespace heraldo
