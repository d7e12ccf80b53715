/*
 * Drives one run from the command line to the exit status. chooseMode turns the single argument
 * into a mode; without one, the usage text ends the run with status 1 before any configuration is
 * read. readConfig then prepares the settings that go to one of the two callbacks in Commands. The
 * clock mark behind the closing elapsed-time line is shared with the search callback.
 */
#include "run/run_sequence.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "platform/clock.h"
#include "run/config_reader.h"
#include "run/errors.h"
#include "run/version.h"

namespace heraldo {
namespace {

// fwrite takes the length from the view, which need not end in a null byte.
void print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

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

}  // namespace

RunMode chooseMode(int argc, const char* const* argv) {
  if (argc != 2) return RunMode::None;
  std::string text(argv[1]);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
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
    // A leading part of a word is enough: "/Ann" becomes "ann" and picks announce, while
    // "announces" matches nothing.
    if (text.size() <= w.word.size() && w.word.compare(0, text.size(), text) == 0) return w.mode;
  }
  return RunMode::None;
}

std::string elapsedTimeText(std::uint32_t startMark, std::uint32_t now) {
  // Unsigned subtraction survives one wrap of the clock: from 4294967200 to 104 is 200 hundredths,
  // so 2 seconds.
  std::uint32_t seconds = (now - startMark) / 100;
  std::string text = "\n" + std::to_string(seconds) + " second";
  if (seconds != 1) text += "s";
  text += ".\n\n\n\n\n";
  return text;
}

int runHeraldo(int argc, char** argv, const Commands& commands) {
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
  int result = readConfig(settings, configLine);
  if (result < 0) {
    // A file that is no text file at all is named, without a line.
    if (result == kErrNotRegularFile || result == kErrReadFailed) reportError(result, "HERALDO.CFG");
    if (result != kErrConfigMissing) std::printf("Config file error in line %u:", configLine);
    if (result == kErrLineTooLong) reportError(result, "The line");
    reportError(result);
    fatalExit();  // every configuration error ends the run
  }
  // A result of zero or more is the number of groups.
  settings.groupCount = result;
  int status = 0;
  if (mode == RunMode::Search) {
    commands.runSearch(settings, startMark);
  } else {
    // Restarting the mark leaves banner and configuration time out of the figure; the search gets
    // the mark by reference and can move it itself.
    startMark = processClock();
    status = commands.runProcessing(mode, settings);
  }
  print(elapsedTimeText(startMark, processClock()));
  std::fflush(stdout);
  return status;
}

}  // namespace heraldo
