#include "search/search.h"

namespace heraldo {

void runSearch(const Settings&, std::uint32_t&) {}

}  // namespace heraldo
