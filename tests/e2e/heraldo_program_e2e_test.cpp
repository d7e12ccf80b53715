// heraldo's run sequence as the sysop sees it: the banner, the usage text
// for arguments it does not take, and configuration errors with their line.
#include <gtest/gtest.h>

#include "test_support.h"

namespace heraldo {
namespace {

// Runs the real heraldo executable in a fresh temporary directory and compares its exit status and
// whole output with exact text. The tests follow the order in which a run can stop: arguments not
// accepted, no HERALDO.CFG, then a HERALDO.CFG with an error in it. Each expected output begins
// with the banner, and each of these runs ends with status 1.
const std::string kBanner =
    "HERALDO; LoraBBS/Maximus File Announcement & Filelist Utility, Ver. 0.28b\n"
    "         Announces new files, writes file lists, searches them.\n"
    "\n";

const std::string kUsage =
    " * Command line parameters:\n\n"
    "   [A]NNOUNCE   Announce Files\n"
    "   [S]EARCH     Search Filelist\n"
    "   [I]NIT       Initialize Filebase\n"
    "   [F]ILELIST   Generate Filelists\n"
    "   [C]HECK      Check Settings (changes nothing)\n\n\n";

// The working directory matters because heraldo looks for HERALDO.CFG there and nowhere else; each
// test decides through its own directory whether one exists.
test::RunResult runIn(const test::TempDir& dir, std::vector<std::string> args) {
  test::RunOptions options;
  options.cwd = dir.path();
  return test::runProgram(test::heraldoExe(), args, options);
}

TEST(HeraldoProgram, UsageWithoutOrWithTwoArguments) {
  test::TempDir dir;
  // "initx" shows that a longer word beginning with a command is not taken for it. The directory
  // has no HERALDO.CFG, so getting the usage text also shows that arguments are judged before the
  // configuration.
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"announce", "now"},
                           std::vector<std::string>{"initx"}}) {
    test::RunResult r = runIn(dir, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, kBanner + kUsage);
  }
}

TEST(HeraldoProgram, MissingConfigurationForEveryCommand) {
  test::TempDir dir;
  for (const char* command : {"init", "announce", "filelist", "search"}) {
    test::RunResult r = runIn(dir, {command});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_EQ(r.output, kBanner + "HERALDO.CFG not found - must be in current directory.\n") << command;
  }
}

TEST(HeraldoProgram, ConfigurationErrorsCarryTheirLineNumber) {
  // A missing keyword is noticed only at the end, so its line is one past the last: the empty text
  // gives 1, the ten-line text gives 11. A malformed value is reported at its own line, here 2,
  // although other keywords are missing too.
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"", "Config file error in line 1:LoraDir keyword or argument missing.\n"},
      {"Address 2:245/100\nSysop a\n\n; comment\nOrigin c\nLoraDir d\nFilebaseDir e\nArea x\n"
       "Subject s\n\n",
       "Config file error in line 11:To keyword missing.\n"},
      {"Sysop x\nAddress 2:245\n", "Config file error in line 2:Illegal adress format.\n"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::writeFile(dir / "HERALDO.CFG", c.text);
    for (const char* command : {"search", "init"}) {
      test::RunResult r = runIn(dir, {command});
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.output, kBanner + c.message);
    }
  }
}

}  // namespace
}  // namespace heraldo
