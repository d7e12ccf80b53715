#pragma once
// Area type 8: a JAM base (stem.jhr, .jdt, .jdx, .jlr). Every change happens
// under the lock on the first byte of .jhr, held from "open message" to
// "close message"; the message itself is appended at "close message" in the
// order that jam_append.h sets out.
//
// An append costs the same whatever the base holds: it checks what it
// relies on and touches (jam_tail.h: the base header, the file sizes, the
// first and the last message whole), never every message. Fields that board
// software is known to rewrite wrongly (PasswordCRC, the counters of old
// messages) are not judged.
//
// What a writer killed between two writes leaves (jam_append.h) is repaired
// under the lock when the base is next opened: ActiveMsgs below the messages
// the index holds (a kill between the index write and the count write) is
// set to that number. Counting reads every index record, so it is done only
// when ActiveMsgs differs from the number of records. An index that ends
// inside a record is a writer's record cut short when the count does not
// include it (it is written over); when the count does, the index has lost
// a stored message's record, and the base is refused.
#include <memory>
#include <string>
#include <string_view>

#include "msgbase/base_kind.h"
#include "msgbase/jam_append.h"
#include "msgbase/jam_names.h"
#include "msgbase/locked_base.h"

namespace heraldo {

class JamArea : public LockedBase {
 public:
  // Opens the base. With CreateIfNeeded a new empty base is created when
  // none of .jhr, .jdt, .jdx exists, the header file appearing last and
  // whole; missing files are added only while the base holds no message (a
  // creation cut short), else the base is refused. A missing .jlr is always
  // created empty: real tossers re-create (empty) a base without one. A base
  // that fails its checks is refused and left as it is.
  static Result<std::unique_ptr<Area>> open(std::string_view name, OpenMode mode,
                                            const AreaOptions& options);

 private:
  JamArea(std::string name, const JamFileNames& files, const AreaOptions& options);

  Status checkOnOpen(bool locked) override;
  Result<AppendPlanner> prepareAppend() override;

  // A header file of 0 bytes (another program's creation, cut short or in
  // progress) gets its base header, when the base holds nothing else.
  // REQUIRES: the lock is held.
  Status completeEmptyHeader();
  // Reads and checks what an append relies on; with `locked`, repairs the
  // count a killed writer left short.
  Result<JamBaseState> readCheckedState(bool locked);
  // Writes ActiveMsgs = `active` (and ModCounter + 1). REQUIRES: the lock.
  Status repairCount(JamBaseState& state, std::uint64_t active);
};

const BaseKind& jamBaseKind();

}  // namespace heraldo
