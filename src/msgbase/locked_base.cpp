/*
 * Opens a base's files, takes the lock for a new message and carries out the writes that add it.
 * openNewMessage locks the first file and has the derived class's prepareAppend read the base; the
 * planner it returns travels inside the message object, still under that lock. At close, a message
 * with a header goes through the planner, and apply performs the resulting writes before the lock
 * is released. midway_ carries a finding out of the derived check: anotherWriterMidway sets it, it
 * is cleared before each check, and it separates a state worth waiting for from a failure.
 */
#include "msgbase/locked_base.h"

#include <algorithm>
#include <cerrno>
#include <thread>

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
    // Released whether or not the store succeeded, and only after it, since the planner relies on
    // what was read under this lock.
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
  const auto start = std::chrono::steady_clock::now();
  // Set before the files are opened, so time spent opening them and waiting here is taken from the
  // first message's patience.
  firstDeadline_ = start + lockPatience_;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (!files_[i].open(paths_[i], SharedFile::Mode::ReadWrite))
      return baseFailure(failureText("cannot open " + paths_[i], files_[i].lastError()));
  }
  bool locked = files_[0].lockFirstByte(lockPatience_);
  midway_ = false;
  Status sound = checkOnOpen(locked);
  if (locked) unlock();
  // Another writer's message half written is waited for by "open message".
  if (!sound && midway_) return Status::ok();
  return sound;
}

Result<std::unique_ptr<NewMessage>> LockedBase::openNewMessage() {
  using Clock = std::chrono::steady_clock;
  // Looks again this often while another writer's message is half written.
  constexpr auto kMidwayStep = std::chrono::milliseconds(50);
  const Clock::time_point deadline = firstDeadline_.value_or(Clock::now() + lockPatience_);
  // Used once: the next message finds no deadline and counts its patience from its own start.
  firstDeadline_.reset();
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already past gives a negative rest, raised to 0 here.
    if (!files_[0].lockFirstByte(std::max(left, std::chrono::milliseconds(0)))) {
      // EAGAIN and EACCES are the two errors POSIX allows for a record lock held elsewhere; other
      // errors are reported with their own text.
      int error = files_[0].lastError();
      return baseFailure(error == EAGAIN || error == EACCES
                             ? label_ + " base " + name_ + " is locked by another program"
                             : failureText("cannot lock " + label_ + " base " + name_, error));
    }
    midway_ = false;
    Result<AppendPlanner> planner = prepareAppend();
    if (planner)
      return std::unique_ptr<NewMessage>(
          std::make_unique<AppendingMessage>(*this, std::move(*planner)));
    unlock();
    // Gives up when a full step would pass the deadline: with 30 ms left it returns the planner's
    // failure instead of sleeping 50.
    if (!midway_ || Clock::now() + kMidwayStep > deadline) return planner.status();
    std::this_thread::sleep_for(kMidwayStep);
  }
}

Status LockedBase::damaged(const std::string& what) const {
  return baseFailure("damaged " + label_ + " base " + name_ + ": " + what);
}

Status LockedBase::anotherWriterMidway(const std::string& what) {
  midway_ = true;
  // Whole tenths of a second, the rest cut off: 2500 ms gives 25 and the text "2.5", 10000 ms
  // gives 100 and "10".
  const long long tenths = lockPatience_.count() / 100;
  const std::string waited = std::to_string(tenths / 10) +
                             (tenths % 10 != 0 ? "." + std::to_string(tenths % 10) : std::string());
  return baseFailure(label_ + " base " + name_ + ": " + what + "; waited " + waited +
                     " s for the other program to finish it");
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
  // Marks the files written since the last barrier, so that a barrier syncs just those.
  std::vector<bool> written(files_.size(), false);
  for (const PlannedWrite& w : plan) {
    SharedFile& file = files_[w.file];
    // A failure ends the plan at once and undoes nothing: earlier writes stay, later ones are not
    // made.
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
