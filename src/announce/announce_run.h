#pragma once
// The announce side of a processing run: the hand-off file, the group
// messages in it, and heraldow run on it at the end.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

// What an announce run takes from its surroundings. A run uses the local
// clock, a MSGID seed that differs between runs and processes, and the
// heraldow found beside heraldo or on PATH; tests put fixed ones in.
struct AnnounceHost {
  std::function<LocalDateTime()> clock = localNow;
  std::uint64_t serialSeed = entropySeed();
  std::string heraldowPath;  // empty: heraldow beside heraldo, then on PATH
};

class AnnounceRun {
 public:
  explicit AnnounceRun(const Settings& settings, AnnounceHost host = {});
  ~AnnounceRun();
  AnnounceRun(const AnnounceRun&) = delete;
  AnnounceRun& operator=(const AnnounceRun&) = delete;

  // Creates the hand-off file before the first group pass (error 216 is
  // fatal).
  Status create();
  // After a group pass with new files: appends one message per target
  // message area, composed from the closed section file and the totals
  // (several to the same area when the text is too long for one). A write
  // error on the hand-off file is fatal; the file stays for inspection.
  Status announceGroup(const GroupConfig& group, std::uint32_t newFiles, std::uint32_t sizeKb,
                       const std::string& tempInfPath);
  // After the last pass: closes the hand-off file (a lost write is fatal;
  // the file stays for inspection).
  Status closeHandoff();
  // Then runs heraldow on the closed file and deletes it when heraldow
  // succeeded. Returns the run's exit status.
  int store();

  // The hand-off file's relative name (empty before create()).
  const std::string& handoffName() const;
  // The message areas the run handed at least one message to, in the order
  // of their numbers.
  std::vector<const MessageArea*> announcedAreas() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace heraldo
