#pragma once
// The announce side of a processing run: the hand-off file, the group
// messages in it, and heraldow run on it at the end.
#include <cstdint>
#include <memory>
#include <string>

#include "run/config.h"

namespace heraldo {

class AnnounceRun {
 public:
  explicit AnnounceRun(const Settings& settings);
  ~AnnounceRun();
  AnnounceRun(const AnnounceRun&) = delete;
  AnnounceRun& operator=(const AnnounceRun&) = delete;

  // Creates the hand-off file before the first group pass (error 216 is
  // fatal).
  void create();
  // After a group pass with new files: appends one message per target
  // message area, composed from the closed section file and the totals.
  void announceGroup(const GroupConfig& group, std::uint32_t newFiles, std::uint32_t sizeKb,
                     const std::string& tempInfPath);
  // After the last pass: closes the hand-off file, runs heraldow on it and
  // deletes it when heraldow succeeded. Returns the run's exit status.
  int finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace heraldo
