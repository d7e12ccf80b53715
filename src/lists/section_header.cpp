#include "lists/section_header.h"

namespace heraldo {

void writeAreaSectionHeader(TextWriter&, const AreaRecord&, bool) {}

}  // namespace heraldo
