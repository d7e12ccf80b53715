#include "lists/group_copy.h"

#include <vector>

#include "lists/line_copy.h"
#include "lists/list_failures.h"

namespace heraldo {

bool copyGroupSections(const GroupConfig& group, std::string_view tempInfPath,
                       std::string_view ntempInfPath, TextWriter& allList, TextWriter& newList) {
  bool groupListWhole = true;
  TextWriter groupList;
  if (!group.grouplistname.empty() && !groupList.replace(group.grouplistname)) {
    reportError(listNotCreated(kGroupListKind, group.grouplistname));
    groupListWhole = false;
  }

  std::vector<TextWriter*> allTargets;
  if (groupList.isOpen()) allTargets.push_back(&groupList);
  if (group.list) allTargets.push_back(&allList);
  if (!allTargets.empty()) copyLines(tempInfPath, allTargets);

  if (group.list) {
    TextWriter* newTargets[] = {&newList};
    copyLines(ntempInfPath, newTargets);
  }

  if (groupList.isOpen() && !groupList.close()) {
    reportError(listWriteFailed(kGroupListKind, group.grouplistname));
    groupListWhole = false;
  }
  return groupListWhole;
}

}  // namespace heraldo
