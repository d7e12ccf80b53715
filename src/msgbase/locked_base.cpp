#include "msgbase/locked_base.h"

#include <cerrno>

#include "msgbase/failure.h"

namespace heraldo {

// A message of a locked base: gathered by the write calls, appended at
// close. The lock taken by "open message" is released at close, or when a
// message never closed is dropped (which leaves no trace).
class AppendingMessage : public NewMessage {
 public:
  AppendingMessage(LockedBase& base, AppendPlanner planner)
      : base_(base), planner_(std::move(planner)) {}
  ~AppendingMessage() override { base_.unlock(); }

  Status close() override {
    Status stored = pending_.hasHeader() ? store() : Status::ok();
    base_.unlock();
    return stored;
  }

 private:
  Status store() {
    // The total length given with the header fixes the text's length: text
    // beyond it is cut off, reserved bytes never written stay zero.
    std::string text = pending_.text();
    text.resize(pending_.totalLength(), '\0');
    Result<std::vector<PlannedWrite>> plan = planner_(pending_.header(), pending_.control(), text);
    if (!plan) return plan.status();
    return base_.apply(*plan);
  }

  LockedBase& base_;
  AppendPlanner planner_;
};

LockedBase::LockedBase(std::string label, std::string name, std::vector<std::string> paths,
                       std::chrono::milliseconds lockPatience)
    : label_(std::move(label)),
      name_(std::move(name)),
      paths_(std::move(paths)),
      files_(paths_.size()),
      lockPatience_(lockPatience) {}

Status LockedBase::open() {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (!files_[i].open(paths_[i], SharedFile::Mode::ReadWrite))
      return baseFailure(failureText("cannot open " + paths_[i], files_[i].lastError()));
  }
  bool locked = files_[0].lockFirstByte(lockPatience_);
  Status sound = checkOnOpen(locked);
  if (locked) unlock();
  return sound;
}

Result<std::unique_ptr<NewMessage>> LockedBase::openNewMessage() {
  if (!files_[0].lockFirstByte(lockPatience_)) {
    int error = files_[0].lastError();
    return baseFailure(error == EAGAIN || error == EACCES
                           ? label_ + " base " + name_ + " is locked by another program"
                           : failureText("cannot lock " + label_ + " base " + name_, error));
  }
  Result<AppendPlanner> planner = prepareAppend();
  if (!planner) {
    unlock();
    return planner.status();
  }
  return std::unique_ptr<NewMessage>(std::make_unique<AppendingMessage>(*this, std::move(*planner)));
}

Status LockedBase::damaged(const std::string& what) const {
  return baseFailure("damaged " + label_ + " base " + name_ + ": " + what);
}

Result<std::vector<std::uint64_t>> LockedBase::fileSizes() {
  std::vector<std::uint64_t> sizes(files_.size());
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (!files_[i].size(sizes[i]))
      return baseFailure("cannot read the sizes of " + label_ + " base " + name_);
  }
  return sizes;
}

void LockedBase::release() {
  for (SharedFile& f : files_) f.close();
}

Status LockedBase::apply(const std::vector<PlannedWrite>& plan) {
  std::vector<bool> written(files_.size(), false);
  for (const PlannedWrite& w : plan) {
    SharedFile& file = files_[w.file];
    if (!file.writeAt(w.offset, w.bytes.data(), w.bytes.size()))
      return baseFailure(failureText("cannot write " + paths_[w.file], file.lastError()));
    written[w.file] = true;
    if (!w.barrierAfter) continue;
    for (std::size_t i = 0; i < files_.size(); ++i) {
      if (written[i] && !files_[i].sync())
        return baseFailure("cannot make the " + label_ + " base " + name_ + " durable");
      written[i] = false;
    }
  }
  return Status::ok();
}

}  // namespace heraldo
