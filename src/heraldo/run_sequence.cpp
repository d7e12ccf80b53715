#include "heraldo/run_sequence.h"
#include "platform/ascii_case.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "heraldo/check_command.h"
#include "heraldo/group_passes.h"
#include "heraldo/run_end.h"
#include "heraldo/stale_temporaries.h"
#include "config/config_reader.h"
#include "config/errors.h"
#include "config/version.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/entry_kind.h"
#include "platform/host_path.h"
#include "platform/system_error.h"
#include "platform/run_lock.h"
#include "platform/shared_file.h"
#include "search/search.h"

namespace heraldo {
namespace {

void print(std::string_view text) { printToConsole(text); }

void printBanner() {
  print("HERALDO; LoraBBS/Maximus File Announcement & Filelist Utility, Ver. ");
  print(kVersion);
  print("\n");
  print("         Announces new files, writes file lists, searches them.\n");
  print("\n");
}

void printUsage() {
  print(" * Command line parameters:\n\n");
  print("   [A]NNOUNCE   Announce Files\n");
  print("   [S]EARCH     Search Filelist\n");
  print("   [I]NIT       Initialize Filebase\n");
  print("   [F]ILELIST   Generate Filelists\n");
  print("   [C]HECK      Check Settings (changes nothing)\n\n\n");
}

// The search: quitting at the pager ends the run at once, with status 0.
CommandEnd runSearchCommand(const Settings& settings, std::uint32_t& startMark) {
  SearchOutcome outcome = runSearch(settings, startMark);
  if (!outcome.status) return endRun(outcome.status);
  return CommandEnd{0, !outcome.quit};
}

// How long a run waits for another one on the same board: 60 seconds, or
// HERALDO_LOCK_WAIT seconds when that holds a number.
std::chrono::milliseconds lockPatience() {
  if (const char* text = std::getenv("HERALDO_LOCK_WAIT")) {
    char* end = nullptr;
    long seconds = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && seconds >= 0 && seconds <= 86400) return std::chrono::seconds(seconds);
  }
  return std::chrono::seconds(60);
}

// The wait in whole seconds, for the waiting line.
std::string patienceText(std::chrono::milliseconds patience) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
  return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// init, announce and filelist change the board: one at a time, so a second
// run waits for the first and never sees its half-written files. A run that
// has to wait says so once, with how long it will wait.
Status lockBoard(const Settings& settings, RunLock& lock) {
  const std::string path = settings.config.filebasedir + kRunLockName;
  const std::chrono::milliseconds patience = lockPatience();
  RunLock::Result result = lock.acquire(path, std::chrono::milliseconds(0));
  if (result == RunLock::Result::Busy && patience.count() > 0) {
    print("Another heraldo run holds " + mapBoardPath(path) + "; waiting up to " + patienceText(patience) +
          " for it to end.\n");
    flushConsole();
    result = lock.acquire(path, patience);
  }
  switch (result) {
    case RunLock::Result::Held:
      return Status::ok();
    case RunLock::Result::Busy:
      return Status(kErrBoardBusy, path);
    case RunLock::Result::Failed:
      break;
  }
  // A FilebaseDir that is missing or no directory is named as the setting
  // it is, not as a lock file that could not be made.
  const int error = lock.error();
  if ((error == ENOENT || error == ENOTDIR) && entryKind(settings.config.filebasedir) != EntryKind::Directory)
    return Status(kErrFilebaseDirMissing, settings.config.filebasedir, std::string(errorText(error)));
  return Status(kErrLockFile, path, std::string(errorText(error)));
}

// HERALDO.CFG: an error names its line, except where the file could not be
// read at all.
CommandEnd configFailure(const Status& failure, std::uint16_t configLine) {
  switch (failure.code()) {
    case kErrNotRegularFile:
    case kErrReadFailed:
    case kErrConfigMissing:
      break;
    default:
      print("Config file error in line " + std::to_string(configLine) + ":");
  }
  return endRun(failure);
}

// Reads the configuration and runs the command; `lock` holds the board for
// the commands that change it.
CommandEnd runCommand(RunMode mode, RunLock& lock, std::uint32_t& startMark) {
  Settings settings;
  std::uint16_t configLine = 0;
  if (Status read = readConfig(settings, configLine); !read) return configFailure(read, configLine);
  if (settings.config.consoleUtf8) useUtf8Console();
  // Quiet holds back an announce run's lines: the run shows them once it
  // announces, finds new files, has announcements waiting or fails, and
  // drops them at its end otherwise. The other commands always write or ask
  // something, so they print as always.
  if (!(settings.config.quiet && mode == RunMode::Announce)) showHeldConsole();
  if (mode == RunMode::Search) return runSearchCommand(settings, startMark);
  // check only reads: it needs no lock and may run beside a working run.
  if (mode == RunMode::Check) return runCheckCommand(settings);
  if (Status locked = lockBoard(settings, lock); !locked) return endRun(locked);
  // Holding the lock, this run is the only one: any temporary file of ours
  // that nobody holds was left by a run that was killed.
  removeStaleTemporaries(settings);
  startMark = processClock();
  return runProcessing(mode, settings);
}

}  // namespace

RunMode chooseMode(int argc, const char* const* argv) {
  if (argc != 2) return RunMode::None;
  std::string text = lowerCase(argv[1]);
  if (!text.empty() && (text[0] == '/' || text[0] == '-')) text.erase(0, 1);
  struct Word {
    std::string_view word;
    RunMode mode;
  };
  static constexpr Word kWords[] = {{"init", RunMode::Init},
                                    {"announce", RunMode::Announce},
                                    {"search", RunMode::Search},
                                    {"filelist", RunMode::Filelist},
                                    {"check", RunMode::Check}};
  for (const Word& w : kWords) {
    if (text.size() <= w.word.size() && w.word.compare(0, text.size(), text) == 0) return w.mode;
  }
  return RunMode::None;
}

std::string elapsedTimeText(std::uint32_t startMark, std::uint32_t now) {
  std::uint32_t seconds = (now - startMark) / 100;
  std::string text = "\n" + std::to_string(seconds) + " second";
  if (seconds != 1) text += "s";
  text += ".\n\n\n\n\n";
  return text;
}

int runHeraldo(int argc, char** argv) {
  std::uint32_t startMark = processClock();
  // Held until HERALDO.CFG says whether the run is a quiet one.
  holdConsole();
  printBanner();
  RunMode mode = chooseMode(argc, argv);
  if (mode == RunMode::None) {
    printUsage();
    showHeldConsole();
    std::fflush(stdout);
    return 1;
  }
  RunLock lock;  // held until the run ends
  CommandEnd end = runCommand(mode, lock, startMark);
  if (end.completed) print(elapsedTimeText(startMark, processClock()));
  // A run that ends with a failing status always shows its lines.
  if (end.exitStatus != 0) showHeldConsole();
  dropHeldConsole();
  std::fflush(stdout);
  return end.exitStatus;
}

}  // namespace heraldo
