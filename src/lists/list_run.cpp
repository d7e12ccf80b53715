#include "lists/list_run.h"

namespace heraldo {

std::string listDateText(const LocalDateTime&) { return {}; }

struct ListRun::State {};

ListRun::ListRun(const Settings&, std::string) : state_(std::make_unique<State>()) {}
ListRun::~ListRun() = default;
void ListRun::prepare() {}
void ListRun::copyGroup(const GroupConfig&, const std::string&, const std::string&) {}
int ListRun::finish(const TopDownloadsTable&, const AreaStatsTable&) { return 0; }

}  // namespace heraldo
