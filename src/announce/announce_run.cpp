#include "announce/announce_run.h"

namespace heraldo {

struct AnnounceRun::State {};

AnnounceRun::AnnounceRun(const Settings&) : state_(std::make_unique<State>()) {}
AnnounceRun::~AnnounceRun() = default;
void AnnounceRun::create() {}
void AnnounceRun::announceGroup(const GroupConfig&, std::uint32_t, std::uint32_t, const std::string&) {}
int AnnounceRun::finish() { return 0; }

}  // namespace heraldo
