#pragma once
// The group copy step: after each group pass of a filelist run, the group's
// sections go from the section files into their final places.
#include <string_view>

#include "platform/text_file.h"
#include "config/config.h"

namespace heraldo {

// Called with both section files closed. Starts the new contents of the
// group's own list in `groupList` when the group names one (the caller puts
// it in place with close() once the whole run succeeded) and copies
// TEMP.INF into it and, when the
// group is listed (no nolist), into the all-files list; NTEMP.INF goes into
// the new-files list when the group is listed. Every copy ends with one empty
// line, so a listed group without sections still adds one to both lists. A
// section file that cannot be opened is skipped.
// Returns false when the group's list could not be created (reported on
// standard output; the run goes on).
bool copyGroupSections(const GroupConfig& group, std::string_view tempInfPath,
                       std::string_view ntempInfPath, TextWriter& allList, TextWriter& newList,
                       TextWriter& groupList);

}  // namespace heraldo
