// End-to-end: heraldo search on a hand-written all-files list, with the two
// dialogue lines and the pager keys piped in.
#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace heraldo {
namespace {

const std::string kOptionsPrompt =
    "Options (i = don't ignore case; w = whole words; f = file, d = desc only): ";
// The list has rules of 76 characters indented by two, while search prints its own of 78 from the
// left edge. The expected output therefore can't be copied from the list.
const std::string kRule76(76, '=');
const std::string kRule78(78, '=');
const std::string kGamesArea = "Area: GAMES             Games for DOS";

// Expects bare "\n" line ends; text that already has CR LF would get a second CR.
std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

bool beginsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}
bool endsWith(const std::string& text, const std::string& end) {
  // The size test must come first: with a shorter text the subtraction would wrap round and
  // compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A list as filelist writes it, with CR LF line ends.
std::string gamesList(int extraEntries = 0) {
  std::string list = "Our files\n\n\n\n  " + kRule76 + "\n     " + kGamesArea + "\n  " + kRule76 +
                     "\n\n"
                     "DOOM.ZIP      512k 02-04-94  Shareware shooter\n"
                     "                             needs a 386\n"
                     "QUAKE.ZIP     900k 22-06-96  Another shooter\n";
  for (int i = 0; i < extraEntries; ++i)
    list += "LEVEL" + std::to_string(i) + ".ZIP     9k 01-01-95  Doom levels\n";
  return crlf(list + "\nFileList by Heraldo/2 v0.28b\n\n");
}

class SearchRun : public ::testing::Test {
 protected:
  // Only the configuration is written here. Each test makes its own ALLFILES.TXT, or leaves it out
  // on purpose, and may call setConfig again to replace these settings.
  void SetUp() { setConfig("alllistname ALLFILES.TXT\nresultfile RESULT.TXT\n"); }

  void setConfig(const std::string& searchLines) {
    test::writeFile(dir / "HERALDO.CFG",
                    "address 2:245/100\nsysop John Smith\nto All\norigin A board\n"
                    "loradir " + dir.path() + "/lora\nfilebasedir " + dir.path() +
                        "/fb\narea " + dir.path() + "/msg\nsubject New files\ngroup 1\n" +
                        searchLines);
  }

  test::RunResult search(const std::string& input) {
    test::RunOptions options;
    options.cwd = dir.path();
    options.input = input;
    return test::runProgram(test::heraldoExe(), {"search"}, options);
  }

  // What the search printed after its second prompt.
  static std::string afterPrompts(const test::RunResult& r) {
    const std::size_t at = r.output.find(kOptionsPrompt);
    return at == std::string::npos ? "<no prompt>" : r.output.substr(at + kOptionsPrompt.size());
  }

  std::string result() const { return test::readFile(dir / "RESULT.TXT"); }

  test::TempDir dir;
};

TEST_F(SearchRun, ResultsGoToConsoleAndResultFileThenTheElapsedTime) {
  test::writeFile(dir / "ALLFILES.TXT", gamesList());
  // The text is typed as "Doom" but the heading below says "doom": a search that ignores case
  // reports its text in lower case.
  const test::RunResult r = search("Doom\n\n");
  const std::string shown = "\n" + kGamesArea + "\n" + kRule78 + "\n" +
                            "DOOM.ZIP      512k 02-04-94  Shareware shooter\n"
                            "                             needs a 386\n";
  // The count is of entries, not lines: DOOM.ZIP takes two lines and counts once.
  const std::string closing = "\n\n1 File found by Heraldo/2 v0.28b\n";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(afterPrompts(r), shown + closing + "\n0 seconds.\n\n\n\n\n");
  EXPECT_EQ(result(),
            crlf("Heraldo found the following file(s) searching for doom:\n" + shown + closing));
}

TEST_F(SearchRun, BothDAndFEndTheRunBeforeAnyFileIsTouched) {
  test::writeFile(dir / "ALLFILES.TXT", gamesList());
  // Without resultappend a search empties this file even when it finds nothing, so unchanged
  // content proves that the run ended before opening it.
  test::writeFile(dir / "RESULT.TXT", "earlier results\r\n");
  const test::RunResult r = search("zip\nfd\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(afterPrompts(r), "Sysop confused. Try either 'd' or 'f'.");
  EXPECT_EQ(result(), "earlier results\r\n");
}

TEST_F(SearchRun, MissingListEndsTheRunAndKeepsEarlierResults) {
  struct Case {
    std::string listLine;
    std::string expected;
  };
  // The second case names no list at all, so its message has two spaces where the name would
  // stand. Both cases end after the prompts and before the result file is opened.
  for (const auto& [listLine, expected] :
       {Case{"alllistname NOSUCH.TXT\n", "AllListFile NOSUCH.TXT couldn't be created or opened (No such file or directory).\n"},
        Case{"", "AllListFile  couldn't be created or opened (no file is named).\n"}}) {
    SCOPED_TRACE(listLine);
    setConfig(listLine + "resultfile RESULT.TXT\n");
    test::writeFile(dir / "RESULT.TXT", "earlier results\r\n");
    const test::RunResult r = search("zip\n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(afterPrompts(r), expected);
    EXPECT_EQ(result(), "earlier results\r\n");
  }
}

TEST_F(SearchRun, ListThatIsNoRegularFileIsRefusedUnread) {
  // A directory under the list's name stands for anything that isn't a regular file.
  test::makeDirs(dir / "ALLFILES.TXT");
  test::writeFile(dir / "RESULT.TXT", "earlier results\r\n");
  const test::RunResult r = search("zip\n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(afterPrompts(r), "ALLFILES.TXT is a directory, not a regular file.\n");
  EXPECT_EQ(result(), "earlier results\r\n");
}

// The lines before a line too long are searched and closed as usual; then
// the run ends on it.
TEST_F(SearchRun, ALineTooLongEndsTheSearchAtIt) {
  const std::string list = gamesList();
  const std::size_t quake = list.find("QUAKE.ZIP");
  test::writeFile(dir / "ALLFILES.TXT", list.substr(0, quake) + std::string(1048577, 'x') +
                                            "\r\n" + list.substr(quake));
  const test::RunResult r = search("zip\n\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(endsWith(afterPrompts(r), "needs a 386\n\n\n1 File found by Heraldo/2 v0.28b\n"
                                        "Line 11 of ALLFILES.TXT is longer than 1048576 bytes.\n"));
  EXPECT_TRUE(endsWith(result(), "needs a 386\r\n\r\n\r\n1 File found by Heraldo/2 v0.28b\r\n"));
}

TEST_F(SearchRun, ResultFileThatCannotBeOpenedIsReportedAndTheSearchGoesOn) {
  test::writeFile(dir / "ALLFILES.TXT", gamesList());
  // A path that leads through a regular file can't be opened by any user, whereas a test built on
  // permissions would behave differently for root.
  test::writeFile(dir / "PLAIN", "a regular file\n");
  for (const std::string resultLine : {"resultfile PLAIN/RESULT.TXT\n", ""}) {
    SCOPED_TRACE(resultLine);
    setConfig("alllistname ALLFILES.TXT\n" + resultLine);
    const test::RunResult r = search("quake\n\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(
        beginsWith(afterPrompts(r), "Couln't append to ResultFile.\n\n" + kGamesArea + "\n"));
    EXPECT_NE(r.output.find("QUAKE.ZIP     900k 22-06-96  Another shooter\n\n\n1 File found"),
              std::string::npos);
  }
}

TEST_F(SearchRun, ResultsLostOnAFullDiskAreReported) {
  test::writeFile(dir / "ALLFILES.TXT", gamesList());
  // On Linux /dev/full opens normally but fails each write for lack of space. The loss is thus
  // noticed late, and the message follows the count instead of preceding the first header as in
  // the test above.
  setConfig("alllistname ALLFILES.TXT\nresultfile /dev/full\nresultappend\n");
  const test::RunResult r = search("quake\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(endsWith(afterPrompts(r), "1 File found by Heraldo/2 v0.28b\n"
                                        "Couln't append to ResultFile.\n\n0 seconds.\n\n\n\n\n"));
}

TEST_F(SearchRun, ResultAppendKeepsEarlierResultsAndNoHitsWriteNothing) {
  test::writeFile(dir / "ALLFILES.TXT", gamesList());
  test::writeFile(dir / "RESULT.TXT", "earlier results\r\n");
  setConfig("alllistname ALLFILES.TXT\nresultfile RESULT.TXT\nresultappend\n");
  // A search without hits must not add even its heading to the earlier results.
  test::RunResult r = search("nothing like it\n\n");
  EXPECT_TRUE(beginsWith(afterPrompts(r), "\n\nNo files found.\n"));
  EXPECT_EQ(result(), "earlier results\r\n");
  r = search("quake\n\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(beginsWith(
      result(), "earlier results\r\nHeraldo found the following file(s) searching for quake:\r\n"));

  // By now the file holds the quake results, so finding it empty shows that a run without
  // resultappend clears it, hits or not.
  setConfig("alllistname ALLFILES.TXT\nresultfile RESULT.TXT\n");
  search("nothing like it\n\n");
  EXPECT_EQ(result(), "");
}

TEST_F(SearchRun, QuitAtMoreEndsWithStatusZeroAndKeepsTheResultsSoFar) {
  // 3 header lines, DOOM's two lines and 19 levels fill the first page.
  test::writeFile(dir / "ALLFILES.TXT", gamesList(30));
  test::RunResult r = search("doom\n\nq");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(endsWith(r.output, "LEVEL18.ZIP     9k 01-01-95  Doom levels\n-more-"));
  EXPECT_TRUE(endsWith(result(), "LEVEL18.ZIP     9k 01-01-95  Doom levels\r\n"));

  // Any other key, and the end of input, go on to the closing count.
  for (const std::string keys : {" ", "Q", ""}) {
    r = search("doom\n\n" + keys);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("-more-\rLEVEL19.ZIP"), std::string::npos);
    // DOOM.ZIP and the 30 levels make 31; QUAKE.ZIP has no doom in its name or description.
    EXPECT_NE(r.output.find("\n\n31 Files found by Heraldo/2 v0.28b\n\n0 seconds."),
              std::string::npos);
  }
}

}  // namespace
}  // namespace heraldo
