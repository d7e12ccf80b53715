#pragma once
// The group copy step: after each group pass of a filelist run, the group's
// sections go from the section files into their final places.
#include <string_view>

#include "platform/text_file.h"
#include "config/config.h"

namespace heraldo {

// Called with both section files closed. Creates (or empties) the group's own
// list when the group names one and copies TEMP.INF into it and, when the
// group is listed (no nolist), into the all-files list; NTEMP.INF goes into
// the new-files list when the group is listed. Every copy ends with one empty
// line, so a listed group without sections still adds one to both lists. A
// section file that cannot be opened is skipped.
// Returns false when the group's list could not be created or written whole
// (reported on standard output; the run goes on).
bool copyGroupSections(const GroupConfig& group, std::string_view tempInfPath,
                       std::string_view ntempInfPath, TextWriter& allList, TextWriter& newList);

}  // namespace heraldo
