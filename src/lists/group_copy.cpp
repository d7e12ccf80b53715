/*
 * Copies one group's two section files into the lists that want them, reading the first file once
 * for both of its possible targets. A group list that cannot be created changes the return value
 * but does not stop the other copies.
 */
#include "lists/group_copy.h"

#include <vector>

#include "lists/line_copy.h"
#include "lists/list_failures.h"

namespace heraldo {

bool copyGroupSections(const GroupConfig& group, std::string_view tempInfPath,
                       std::string_view ntempInfPath, TextWriter& allList, TextWriter& newList,
                       TextWriter& groupList) {
  bool groupListWhole = true;
  if (!group.grouplistname.empty() && !groupList.replace(group.grouplistname)) {
    reportError(listNotCreated(kGroupListKind, group.grouplistname, groupList.error()));
    groupListWhole = false;
  }

  std::vector<TextWriter*> allTargets;
  if (groupList.isOpen()) allTargets.push_back(&groupList);
  if (group.list) allTargets.push_back(&allList);
  // With no target, the file is not even opened.
  if (!allTargets.empty()) copyLines(tempInfPath, allTargets);

  if (group.list) {
    TextWriter* newTargets[] = {&newList};
    copyLines(ntempInfPath, newTargets);
  }

  return groupListWhole;
}

}  // namespace heraldo
