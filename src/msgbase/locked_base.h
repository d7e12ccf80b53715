#pragma once
// What Squish and JAM bases share: a fixed list of files opened together,
// every change made under the lock on the first byte of one of them (held
// from "open message" to "close message"), and a message appended at "close
// message" as the kind's planned writes (planned_write.h).
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/errors.h"
#include "msgbase/message_base.h"
#include "msgbase/planned_write.h"
#include "platform/shared_file.h"

namespace heraldo {

// The writes that append a message, planned from what was read under the
// lock. `text` is the stored text, exactly as long as the total length gave.
using AppendPlanner = std::function<Result<std::vector<PlannedWrite>>(
    const MessageHeader& header, std::string_view control, std::string_view text)>;

class LockedBase : public Area {
 public:
  Result<std::unique_ptr<NewMessage>> openNewMessage() override;

 protected:
  // `label` names the kind in failure texts ("Squish"); `paths` are the
  // files, the first one carrying the lock.
  LockedBase(std::string label, std::string name, std::vector<std::string> paths,
             std::chrono::milliseconds lockPatience);

  // Opens every file for reading and writing, then checks the base: under
  // the lock when it can be had, so that a base another writer is changing
  // at this moment is never taken for damage. (Without the lock the check
  // is made all the same; "open message" then fails on the lock.)
  //
  // The patience is one bound for the first message: the wait for the lock
  // here and the waits of its "open message" (for the lock, and for another
  // writer's message still being written) end together, `lockPatience`
  // after the open began. Every later message waits `lockPatience` anew.
  Status open();

  // The check made when the base is opened; `locked` tells whether the lock
  // is held.
  virtual Status checkOnOpen(bool locked) = 0;
  // Reads and checks, under the lock, what an append relies on. Nobody else
  // changes the base while the lock is held, so what is read stays current
  // until the message is closed.
  virtual Result<AppendPlanner> prepareAppend() = 0;

  SharedFile& file(std::size_t i) { return files_[i]; }
  const std::string& path(std::size_t i) const { return paths_[i]; }
  const std::string& name() const { return name_; }
  // "damaged <label> base <name>: <what>".
  Status damaged(const std::string& what) const;
  // A base that another program is writing a message into at this moment,
  // outside the lock (`what` says how it looks): "open message" lets go of
  // the lock and looks again until its patience is spent, and only then
  // fails with this text.
  Status anotherWriterMidway(const std::string& what);
  // The sizes of the files, in their order.
  Result<std::vector<std::uint64_t>> fileSizes();

 private:
  friend class AppendingMessage;
  void release() override;
  void unlock() { files_[0].unlockFirstByte(); }
  // Carries out the plan in its order, with its barriers.
  Status apply(const std::vector<PlannedWrite>& plan);

  std::string label_;
  std::string name_;
  std::vector<std::string> paths_;
  std::vector<SharedFile> files_;
  std::chrono::milliseconds lockPatience_;
  // When the first message's waits end (see open()); unset after it.
  std::optional<std::chrono::steady_clock::time_point> firstDeadline_;
  bool midway_ = false;  // the last check found another writer midway
};

}  // namespace heraldo
