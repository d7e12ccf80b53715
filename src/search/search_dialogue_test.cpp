/*
 * Checks how the two typed lines become a search request. The option and text cases call
 * buildSearchRequest directly, while the prompt cases run askForSearch on a console that takes its
 * lines from a vector and collects what is printed in a string. No real console is touched.
 */
#include "search/search_dialogue.h"

#include <gtest/gtest.h>

#include <vector>

namespace heraldo {
namespace {

// One options line with the expected return value and flags; the flags are not compared when `ok`
// is false.
struct OptionsCase {
  const char* options;
  bool ok, matchCase, wholeWords, inFileName, inDescription;
};

TEST(SearchDialogue, OptionLettersInAnyOrderAndCaseWithinTheFirstFour) {
  // The rows with "xxxxdf" and "F  d" mark the limit: d and f in the fifth and sixth places are
  // ignored, but in the first and fourth they still clash.
  const OptionsCase cases[] = {
      {"", true, false, false, false, false},
      {"wi", true, true, true, false, false},
      {"IW", true, true, true, false, false},
      {"  wi", true, true, true, false, false},
      {"   w i", true, false, true, false, false},  // i in the sixth place has no effect
      {"xxxxdf", true, false, false, false, false},
      {"f", true, false, false, true, false},
      {"D", true, false, false, false, true},
      {"df", false, false, false, false, false},
      {"F  d", false, false, false, false, false},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.options);
    SearchRequest request;
    ASSERT_EQ(buildSearchRequest("x", c.options, request), c.ok);
    // A refused request has both the f and d flags set, so the row's false values would not match
    // it.
    if (!c.ok) continue;
    EXPECT_EQ(request.matchCase, c.matchCase);
    EXPECT_EQ(request.wholeWords, c.wholeWords);
    EXPECT_EQ(request.inFileName, c.inFileName);
    EXPECT_EQ(request.inDescription, c.inDescription);
  }
}

TEST(SearchDialogue, TextIsCutTo30AndFoldsOnlyAsciiLettersUnlessCaseMatters) {
  SearchRequest request;
  const std::string typed = "Doom \x8E\x99 ZIP-Tool 12345678901234567890";
  ASSERT_TRUE(buildSearchRequest(typed, "", request));
  // "Doom ", two high bytes, a space, "ZIP-Tool" and a space make 17 characters, which leaves room
  // for 13 digits. The bytes 0x8E and 0x99 come through unchanged.
  EXPECT_EQ(request.text, "doom \x8E\x99 zip-tool 1234567890123");
  ASSERT_TRUE(buildSearchRequest(typed, "i", request));
  EXPECT_EQ(request.text, typed.substr(0, 30));
}

// The console refers to `lines` and `printed`, so both must outlive it, and each line read is
// erased from the caller's vector. The key reader only fills its place, since askForSearch reads
// no keys.
SearchConsole consoleOf(std::vector<std::string>& lines, std::string& printed) {
  return SearchConsole{[&lines](std::string& line) {
                         if (lines.empty()) return false;
                         line = lines.front();
                         lines.erase(lines.begin());
                         return true;
                       },
                       [] { return -1; }, [&printed](std::string_view text) { printed += text; }};
}

TEST(SearchDialogue, PromptsForBothLinesAndTakesAnEmptyLineAsAnAnswer) {
  std::vector<std::string> lines = {"ZIP", ""};
  std::string printed;
  SearchConsole console{
      [&lines](std::string& line) {
        if (lines.empty()) return false;
        line = lines.front();
        lines.erase(lines.begin());
        return true;
      },
      [] { return -1; }, [&printed](std::string_view text) { printed += text; }};
  SearchRequest request;
  ASSERT_EQ(askForSearch(console, request), SearchQuestions::Answered);
  // Comparing the whole output also fixes the order of the prompts and that nothing is printed
  // between them.
  EXPECT_EQ(printed,
            "String to search for (max. 30 characters): "
            "Options (i = don't ignore case; w = whole words; f = file, d = desc only): ");
  EXPECT_EQ(request.text, "zip");
  EXPECT_FALSE(request.matchCase || request.wholeWords || request.inFileName ||
               request.inDescription);
}

// Input that ends early (standard input closed, a short pipe) is no search
// for the empty text, which would match every entry.
TEST(SearchDialogue, InputEndingBeforeBothLinesAreReadIsNoAnswer) {
  // No line at all, a text without options, and an empty text without options: the last gets past
  // the first question and still counts as ended input.
  const std::vector<std::vector<std::string>> inputs = {{}, {"ZIP"}, {""}};
  // Each input is copied because the console erases the lines it hands out.
  for (std::vector<std::string> lines : inputs) {
    std::string printed;
    SearchRequest request;
    EXPECT_EQ(askForSearch(consoleOf(lines, printed), request), SearchQuestions::InputEnded);
  }
  // With both lines present the refusal comes from the options, not from the end of input.
  std::vector<std::string> both = {"ZIP", "df"};
  std::string printed;
  SearchRequest request;
  EXPECT_EQ(askForSearch(consoleOf(both, printed), request), SearchQuestions::BothDAndF);
}

}  // namespace
}  // namespace heraldo
