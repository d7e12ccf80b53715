#pragma once
// Area type 8: a JAM base (stem.jhr, .jdt, .jdx, .jlr). Every change happens
// under the lock on the first byte of .jhr, held from "open message" to
// "close message"; the message itself is appended at "close message" in the
// order that jam_append.h sets out.
//
// An append costs the same whatever the base holds: it checks only what it
// relies on and touches (the base header's signature, the file sizes, and
// that the last index record points at a message header), never every
// message. Fields that board software is known to rewrite wrongly
// (PasswordCRC, ActiveMsgs, the counters of old messages) are not judged.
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
  // Reads and checks what an append relies on. REQUIRES: the lock is held.
  Result<JamBaseState> readCheckedState();
};

const BaseKind& jamBaseKind();

}  // namespace heraldo
