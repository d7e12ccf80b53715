#include "announce/announce_run.h"

#include <cstdio>
#include <optional>

#include "announce/announce_split.h"
#include "announce/announce_targets.h"
#include "announce/handoff_writer.h"
#include "announce/heraldow_start.h"
#include "announce/message_record.h"
#include "announce/message_text.h"
#include "announce/msgid_serial.h"
#include "announce/text_blocks.h"
#include "run/errors.h"

namespace heraldo {

struct AnnounceRun::State {
  const Settings& settings;
  AnnounceHost host;
  MsgidSerials serials;
  std::optional<HandoffWriter> handoff;
  std::string name;

  State(const Settings& s, AnnounceHost h)
      : settings(s), host(std::move(h)), serials(host.serialSeed) {}

  [[noreturn]] void failWriting() const {
    std::printf("Writing the inbound announce packet %s failed; the file is kept for inspection.\n",
                name.c_str());
    fatalExit();
  }

  void appendMessage(const std::string& subject, const AnnounceTarget& target,
                     const std::string& text) {
    MessageStamp stamp;
    stamp.clock = host.clock();
    stamp.dateText = host.clock();
    HandoffRecord record = composeRecord(settings.config, subject, *target.area, target.address,
                                         serials.next(), stamp);
    if (!handoff->appendMessage(record, text)) failWriting();
  }
};

AnnounceRun::AnnounceRun(const Settings& settings, AnnounceHost host)
    : state_(std::make_unique<State>(settings, std::move(host))) {}
AnnounceRun::~AnnounceRun() = default;

const std::string& AnnounceRun::handoffName() const { return state_->name; }

void AnnounceRun::create() {
  // The groups' header and footer files are read once before anything is
  // scanned: one that cannot be read as text (a device, a pipe, an endless
  // line) stops the run while every snapshot is still as it was.
  const Settings& settings = state_->settings;
  std::vector<std::string> lines;
  for (int g = 0; g < settings.groupCount; ++g) {
    const GroupConfig& group = settings.groups[static_cast<std::size_t>(g)];
    if (!group.announce) continue;
    readMessageLines(group.header, lines);
    readMessageLines(group.footer, lines);
  }
  std::optional<HandoffWriter> created = HandoffWriter::createFresh();
  if (!created) {
    reportError(kErrHandoffCreate);
    fatalExit();
  }
  state_->handoff.emplace(std::move(*created));
  state_->name = state_->handoff->name();
}

void AnnounceRun::announceGroup(const GroupConfig& group, std::uint32_t newFiles,
                                std::uint32_t sizeKb, const std::string& tempInfPath) {
  const GroupText text = readGroupText(group, tempInfPath, newFiles, sizeKb);
  for (const AnnounceTarget& target : announceTargets(state_->settings, group)) {
    std::vector<std::string> parts =
        announcementTexts(text, state_->settings.config.origin, target.address);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      state_->appendMessage(partSubject(group.subject, i + 1, parts.size(), kSubjectWidth), target,
                            parts[i]);
    }
  }
}

int AnnounceRun::finish() {
  if (!state_->handoff) return 0;  // never created: nothing to hand over
  if (!state_->handoff->close()) state_->failWriting();
  return storeAnnouncements(state_->name, state_->host.heraldowPath);
}

}  // namespace heraldo
