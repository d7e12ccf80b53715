#pragma once
#include "areas/area_record.h"
#include "platform/text_file.h"

namespace heraldo {

// Writes the header that opens an area's section in a list or section file:
// two line ends, a rule, "     Area: " with tag and description, a rule, two
// line ends; without the leading spaces when `forceHeaderLeft` is set.
void writeAreaSectionHeader(TextWriter& out, const AreaRecord& area, bool forceHeaderLeft);

}  // namespace heraldo
