#pragma once
// What `heraldo check` finds: every setting of HERALDO.CFG and the area
// definitions that cannot do what it says, and per group the areas it takes
// and the message areas its announcements go to. Reads only; changes
// nothing on the board.
#include <string>
#include <vector>

#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

struct GroupOverview {
  std::string subject;
  std::vector<std::string> areas;         // "TAG (number)" of each area the group takes
  std::vector<std::string> messageAreas;  // "number path" of each area its announcements go to
  bool announces = true;
  bool lists = true;
};

struct SettingChecks {
  std::vector<std::string> problems;  // one line each, without its line end
  std::vector<GroupOverview> groups;
};

// Checks the settings against the board. A failure of the area definitions
// themselves (missing, damaged) is returned as such.
Result<SettingChecks> checkSettings(const Settings& settings);

}  // namespace heraldo
