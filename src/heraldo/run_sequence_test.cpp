/*
 * Pins down how chooseMode matches shortened command words and how elapsedTimeText rounds and
 * words its seconds.
 */
#include "heraldo/run_sequence.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace heraldo {
namespace {

// Puts the program name in front as argv[0], so an empty list calls chooseMode with argc 1.
RunMode modeOf(std::vector<const char*> args) {
  args.insert(args.begin(), "heraldo");
  return chooseMode(static_cast<int>(args.size()), args.data());
}

TEST(ChooseMode, LeadingPartsOfTheCommandWords) {
  struct Case {
    const char* arg;
    RunMode mode;
  } cases[] = {
      {"a", RunMode::Announce},         {"A", RunMode::Announce},    {"-a", RunMode::Announce},
      {"/Ann", RunMode::Announce},      {"announce", RunMode::Announce},
      {"i", RunMode::Init},             {"s", RunMode::Search},      {"f", RunMode::Filelist},
      {"", RunMode::Init},              {"-", RunMode::Init},        {"/", RunMode::Init},
      {"announcement", RunMode::None},  {"initx", RunMode::None},    {"--a", RunMode::None},
      {"x", RunMode::None},             {"c", RunMode::Check},       {"-CHECK", RunMode::Check},
      {"checks", RunMode::None},
  };
  // An empty word is a leading part of every command word, so "", "-" and "/" pick init, the first
  // in the table. Only one mark is stripped: "--a" becomes "-a", which matches nothing.
  for (const Case& c : cases) EXPECT_EQ(modeOf({c.arg}), c.mode) << "argument '" << c.arg << "'";
  EXPECT_EQ(modeOf({}), RunMode::None);
  EXPECT_EQ(modeOf({"announce", "now"}), RunMode::None);
}

TEST(ElapsedTime, WholeSecondsAndPlural) {
  // Marks count hundredths and the division drops the rest: 99 / 100 is 0, (150 - 50) / 100 is 1
  // and 250 / 100 is 2.
  EXPECT_EQ(elapsedTimeText(0, 99), "\n0 seconds.\n\n\n\n\n");
  EXPECT_EQ(elapsedTimeText(50, 150), "\n1 second.\n\n\n\n\n");
  EXPECT_EQ(elapsedTimeText(0, 250), "\n2 seconds.\n\n\n\n\n");
}

}  // namespace
}  // namespace heraldo
