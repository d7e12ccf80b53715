#include "announce/announce_run.h"

#include <array>
#include <optional>

#include "announce/announce_split.h"
#include "announce/announce_targets.h"
#include "announce/handoff_writer.h"
#include "announce/announcement_store.h"
#include "announce/message_record.h"
#include "announce/message_text.h"
#include "announce/msgid_serial.h"
#include "announce/text_blocks.h"
#include "config/errors.h"

namespace heraldo {

struct AnnounceRun::State {
  const Settings& settings;
  AnnounceHost host;
  MsgidSerials serials;
  std::optional<HandoffWriter> handoff;
  std::string name;
  std::array<bool, kMaxMessageAreas> announced{};  // by area index

  State(const Settings& s, AnnounceHost h)
      : settings(s), host(std::move(h)), serials(host.serialSeed) {}

  Status writingFailed() const { return Status(kErrHandoffWrite, name); }

  Status appendMessage(const std::string& subject, const AnnounceTarget& target,
                     const std::string& text) {
    MessageStamp stamp;
    stamp.clock = host.clock();
    stamp.dateText = host.clock();
    HandoffRecord record = composeRecord(settings.config, subject, *target.area, target.address,
                                         serials.next(), stamp);
    if (!handoff->appendMessage(record, text)) return writingFailed();
    announced[static_cast<std::size_t>(target.area - settings.areas.data())] = true;
    return Status::ok();
  }
};

AnnounceRun::AnnounceRun(const Settings& settings, AnnounceHost host)
    : state_(std::make_unique<State>(settings, std::move(host))) {}
AnnounceRun::~AnnounceRun() = default;

const std::string& AnnounceRun::handoffName() const { return state_->name; }

std::vector<const MessageArea*> AnnounceRun::announcedAreas() const {
  std::vector<const MessageArea*> areas;
  for (std::size_t i = 0; i < state_->announced.size(); ++i)
    if (state_->announced[i]) areas.push_back(&state_->settings.areas[i]);
  return areas;
}

Status AnnounceRun::create() {
  // The groups' header and footer files are read once before anything is
  // scanned: one that cannot be read as text (a device, a pipe, an endless
  // line) stops the run while every snapshot is still as it was.
  const Settings& settings = state_->settings;
  std::vector<std::string> lines;
  Status problem;
  for (int g = 0; g < settings.groupCount; ++g) {
    const GroupConfig& group = settings.groups[static_cast<std::size_t>(g)];
    if (!group.announce) continue;
    readMessageLines(group.header, lines, problem);
    if (!problem) return problem;
    readMessageLines(group.footer, lines, problem);
    if (!problem) return problem;
  }
  std::optional<HandoffWriter> created = HandoffWriter::createFresh();
  if (!created) return kErrHandoffCreate;
  state_->handoff.emplace(std::move(*created));
  state_->name = state_->handoff->name();
  return Status::ok();
}

Status AnnounceRun::announceGroup(const GroupConfig& group, std::uint32_t newFiles,
                                std::uint32_t sizeKb, const std::string& tempInfPath) {
  const GroupText text = readGroupText(group, tempInfPath, newFiles, sizeKb);
  for (const AnnounceTarget& target : announceTargets(state_->settings, group)) {
    std::vector<std::string> parts =
        announcementTexts(text, state_->settings.config.origin, target.address);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      Status status = state_->appendMessage(
          partSubject(group.subject, i + 1, parts.size(), kSubjectWidth), target, parts[i]);
      if (!status) return status;
    }
  }
  return Status::ok();
}

Status AnnounceRun::closeHandoff() {
  if (state_->handoff && !state_->handoff->close()) return state_->writingFailed();
  return Status::ok();
}

int AnnounceRun::store() {
  if (!state_->handoff) return 0;  // never created: nothing to hand over
  return storeAnnouncements(state_->name, state_->host.heraldowPath);
}

}  // namespace heraldo
