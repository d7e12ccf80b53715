#include "heraldo/group_passes.h"

#include <memory>

#include "announce/announce_command.h"
#include "areas/area_source.h"
#include "areas/command_run.h"
#include "heraldo/filelist_command.h"
#include "heraldo/init_command.h"

namespace heraldo {
namespace {

// The one choice made by the command word.
std::unique_ptr<CommandRun> commandRun(RunMode mode, const Settings& settings) {
  switch (mode) {
    case RunMode::Init:
      return std::make_unique<InitCommand>(settings);
    case RunMode::Announce:
      return std::make_unique<AnnounceCommand>(settings);
    default:
      return std::make_unique<FilelistCommand>(settings);
  }
}

// One pass: every area of the definition file, in its order, offered to
// the command.
Status groupPass(AreaSource& source, CommandRun& command, const GroupConfig& group) {
  source.restart();
  if (Status status = command.beginPass(group); !status) return status;
  for (;;) {
    AreaSource::Next next = source.next();
    if (!next) return next.status();
    if (!*next) break;
    if (Status status = command.takeArea(group, **next); !status) return status;
  }
  return command.endPass(group);
}

}  // namespace

CommandEnd runProcessing(RunMode mode, const Settings& settings) {
  std::unique_ptr<CommandRun> command = commandRun(mode, settings);
  Result<std::unique_ptr<AreaSource>> source = openAreaSource(settings.config);
  if (!source) return endRun(source.status());
  if (Status status = command->prepare(); !status) return endRun(status);
  for (const GroupConfig& group : command->passes()) {
    if (Status status = groupPass(**source, *command, group); !status) {
      command->passStopped();
      return endRun(status);
    }
  }
  source->reset();  // the definition file is closed before the end phase
  Result<int> exitStatus = command->finish();
  if (!exitStatus) return endRun(exitStatus.status());
  return CommandEnd{*exitStatus, true};
}

}  // namespace heraldo
