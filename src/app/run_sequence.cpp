/*
 * Runs the program from start to exit status. The one argument picks a mode, the configuration is
 * read into settings, and the mode then goes either to the search or to the shared processing run.
 * Both hand back a CommandEnd, whose completed flag decides whether the elapsed time is printed
 * and whose exitStatus is returned. A missing mode or any configuration error ends the run earlier
 * with 1.
 */
#include "app/run_sequence.h"
#include "platform/ascii_case.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "app/group_passes.h"
#include "config/config_reader.h"
#include "config/errors.h"
#include "config/version.h"
#include "platform/clock.h"
#include "platform/console.h"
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
  print("   [F]ILELIST   Generate Filelists\n\n\n");
}

// The search: a fatal failure is printed here; quitting at the pager ends
// the run at once, with status 0.
CommandEnd runSearchCommand(const Settings& settings, std::uint32_t& startMark) {
  // startMark refers to the caller's variable, so a later start set during the search is the one
  // the elapsed time counts from.
  SearchOutcome outcome = runSearch(settings, startMark);
  if (!outcome.status) {
    reportError(outcome.status);
    return CommandEnd{1, false};
  }
  return CommandEnd{0, !outcome.quit};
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
                                    {"filelist", RunMode::Filelist}};
  for (const Word& w : kWords) {
    // Any leading part of a word selects it: "-Ann" becomes "ann" and matches announce, while
    // "searches" is longer than search and matches nothing. The four words differ in their first
    // letter, so one letter is enough.
    if (text.size() <= w.word.size() && w.word.compare(0, text.size(), text) == 0) return w.mode;
  }
  return RunMode::None;
}

std::string elapsedTimeText(std::uint32_t startMark, std::uint32_t now) {
  // Marks count hundredths of a second, and the division drops the rest: 250 gives 2 seconds.
  // Unsigned subtraction also holds across one wrap of the counter: from 4294967200 to 104 is 200,
  // again 2 seconds.
  std::uint32_t seconds = (now - startMark) / 100;
  std::string text = "\n" + std::to_string(seconds) + " second";
  if (seconds != 1) text += "s";
  text += ".\n\n\n\n\n";
  return text;
}

int runHeraldo(int argc, char** argv) {
  std::uint32_t startMark = processClock();
  printBanner();
  RunMode mode = chooseMode(argc, argv);
  if (mode == RunMode::None) {
    printUsage();
    std::fflush(stdout);
    return 1;
  }
  Settings settings;
  std::uint16_t configLine = 0;
  // One value carries two meanings: negative is an error code, anything else the number of groups.
  // The sign must be checked before it is stored as groupCount.
  int result = readConfig(settings, configLine);
  if (result < 0) {
    // A file that is no text file at all is named, without a line.
    if (result == kErrNotRegularFile || result == kErrReadFailed) {
      reportError(Status(static_cast<ErrorCode>(result), "HERALDO.CFG"));
      std::fflush(stdout);
      return 1;
    }
    if (result != kErrConfigMissing) std::printf("Config file error in line %u:", configLine);
    if (result == kErrLineTooLong)
      reportError(Status(kErrLineTooLong, "The line"));
    else
      reportError(static_cast<ErrorCode>(result));
    std::fflush(stdout);
    return 1;  // every configuration error ends the run
  }
  settings.groupCount = result;
  CommandEnd end;
  if (mode == RunMode::Search) {
    end = runSearchCommand(settings, startMark);
  } else {
    // Counting starts afresh here, so reading the configuration is not part of the processing
    // time.
    startMark = processClock();
    end = runProcessing(mode, settings);
  }
  if (end.completed) print(elapsedTimeText(startMark, processClock()));
  std::fflush(stdout);
  return end.exitStatus;
}

}  // namespace heraldo
