/*
 * Asks for the setting checks once, prints a block for each group they describe, then a blank
 * line, the problems and their count, and turns that count into the exit status. When the checks
 * themselves fail, endRun reports it and no group is printed.
 */
#include "heraldo/check_command.h"

#include <string>

#include "areas/setting_checks.h"
#include "platform/console.h"

namespace heraldo {
namespace {

std::string joined(const std::vector<std::string>& items) {
  if (items.empty()) return "none";
  std::string text;
  // The separator goes in front of an item once text holds something, so two items give "A, B"
  // with no comma at either end.
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

void printOverview(const GroupOverview& group) {
  printToConsole("Group \"" + group.subject + "\"\n");
  printToConsole("  areas: " + joined(group.areas) + "\n");
  if (group.announces) printToConsole("  announces to: " + joined(group.messageAreas) + "\n");
  else printToConsole("  announces to: none (NoAnnounce)\n");
  if (!group.lists) printToConsole("  no group list (NoList)\n");
}

}  // namespace

CommandEnd runCheckCommand(const Settings& settings) {
  Result<SettingChecks> checks = checkSettings(settings);
  if (!checks) return endRun(checks.status());
  for (const GroupOverview& group : checks->groups) printOverview(group);
  printToConsole("\n");
  for (const std::string& problem : checks->problems) printToConsole(problem + "\n");
  const std::size_t count = checks->problems.size();
  if (count == 0) {
    printToConsole("No problems found.\n");
    return CommandEnd{0, true};
  }
  printToConsole(std::to_string(count) + (count == 1 ? " problem" : " problems") + " found.\n");
  // Problems found still make a completed run, so the caller prints the elapsed time although the
  // status is 1.
  return CommandEnd{1, true};
}

}  // namespace heraldo
