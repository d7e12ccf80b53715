// End-to-end: heraldo filelist writes the all-files list of a small board,
// then heraldo search reads it with the two lines and the keys piped in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "test_board.h"

namespace heraldo {
namespace {

// Everything up to the end of this prompt is cut from the console output before it is compared, so
// it must match the program's text byte for byte.
const std::string kOptionsPrompt =
    "Options (i = don't ignore case; w = whole words; f = file, d = desc only): ";
const std::string kRule78(78, '=');

// One SYSFILE.DAT area record of group 1, for callers of level Twit.
std::string sysfileRecord(const std::string& description, std::int16_t number,
                          const std::string& downloadPath, const std::string& tag) {
  AreaRecord area = test::boardArea(tag, number, downloadPath, 1, 16);
  area.description = description;
  return test::sysfileRecord(area);
}

// The entries of one area's FILES.BBS. Each string carries its own CR LF line ends, and a
// continuation line begins with " |".
struct BoardFile {
  const char* name;
  const char* filesBbsLines;  // description line and continuation lines after the name
};

// Each entry puts the words zip and doom in a different place for the match cases: in the name, at
// the start or end of the description, within brackets, or run together with a digit as in doom2.
// A changed description can change the expected names and counts below.
const BoardFile kGames[] = {
    {"DOOM.ZIP",
     "Doom shareware episode, the zip from id Software\r\n"
     " |Needs a 386 with 4 MB of memory\r\n"
     " |Runs under OS/2 in a DOS box\r\n"},
    {"DOOM2.ZIP", "doom2 levels collection\r\n"},
    {"LEVELS.ZIP", "More levels for doom\r\n"},
    {"WADS.ZIP", "Extra (doom) wads\r\n"},
    {"ADDON.ZIP", "doom add-ons\r\n"},
};
const BoardFile kUtils[] = {
    {"PKZ204G.EXE", "PKZip packer for zip files\r\n"},
    {"ZIPTOOL.EXE", "Repairs broken archives\r\n"},
    {"README.TXT", "Read me first\r\n"},
};
const char* const kAllNames[] = {"DOOM.ZIP",    "DOOM2.ZIP",   "LEVELS.ZIP", "WADS.ZIP",
                                 "ADDON.ZIP",   "PKZ204G.EXE", "ZIPTOOL.EXE", "README.TXT"};

// Blank lines are kept as empty strings, but text after the last CR LF is dropped: "a\r\n\r\nb"
// gives "a" and "".
std::vector<std::string> linesOf(const std::string& crlfText) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = crlfText.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(crlfText.substr(start, end - start));
  return lines;
}

class SearchOnFilelist : public ::testing::Test {
 protected:
  // The area records, files and FILES.BBS texts must all exist before makeList runs filelist over
  // them. The tests then search the list it made.
  void SetUp() override {
    test::writeFile(dir / "lora/SYSFILE.DAT",
                    sysfileRecord("Games for DOS", 1, "games\\", "GAMES") +
                        sysfileRecord("Utilities", 2, "utils\\", "UTILS") +
                        sysfileRecord("Demo programs", 3, "demos\\", "DEMOS"));
    addFiles("games", kGames);
    addFiles("utils", kUtils);
    std::string demos;
    // The numbers 10 to 34 make 25 entries with names of equal length, enough to fill more than
    // one page of search output.
    for (int i = 10; i < 35; ++i) {
      const std::string name = "DEMO" + std::to_string(i) + ".LZH";
      addFile("demos", name);
      demos += name + " Demo number " + std::to_string(i) + "\r\n";
    }
    test::writeFile(dir / "lora/demos/FILES.BBS", demos);
    test::makeDirs(dir / "heraldo");
    makeList("");
  }

  // The array is taken by reference so that N is deduced from it; a table can grow without a count
  // to keep in step.
  template <std::size_t N>
  void addFiles(const std::string& area, const BoardFile (&files)[N]) {
    std::string filesBbs;
    for (const BoardFile& f : files) {
      addFile(area, f.name);
      filesBbs += std::string(f.name) + "  " + f.filesBbsLines;
    }
    test::writeFile(dir / ("lora/" + area + "/FILES.BBS"), filesBbs);
  }

  void addFile(const std::string& area, const std::string& name) {
    const std::string path = dir / ("lora/" + area + "/" + name);
    test::writeFile(path, std::string(2048, 'x'));
    // The fixed date keeps the listed files from taking the day of the test run.
    test::setLocalMtime(path, 1994, 4, 2);
  }

  // Writes the configuration and runs filelist with it.
  void makeList(const std::string& extraLines) {
    test::writeFile(dir / "HERALDO.CFG",
                    "Address 2:245/100\r\nSysop Joe Sysop\r\nTo All\r\nOrigin The Test Board\r\n"
                    "LoraDir lora\r\nFilebaseDir heraldo\r\nArea msg\\announce\r\n"
                    "Subject New files\r\nGroup 1\r\n"
                    "AllListName ALLFILES.TXT\r\nNewListName NEWFILES.TXT\r\n"
                    "ResultFile RESULT.TXT\r\n" +
                        extraLines);
    const test::RunResult r = run("filelist", "");
    // A fatal failure returns from makeList only. When SetUp is the caller, GoogleTest then skips
    // the test body.
    ASSERT_EQ(r.status, 0) << r.output;
    // The list is read back so that expected output can be built from the lines filelist really
    // wrote, rather than from a second copy of its layout.
    list = linesOf(test::readFile(dir / "ALLFILES.TXT"));
    ASSERT_FALSE(list.empty());
  }

  // The configuration names its files relative to the board, so the program must run with the
  // board as its working directory. For a search, the input is the text line, the options line and
  // then any pager keys.
  test::RunResult run(const std::string& command, const std::string& input) {
    test::RunOptions options;
    options.cwd = dir.path();
    options.input = input;
    return test::runProgram(test::heraldoExe(), {command}, options);
  }

  // The console output of a search after its second prompt.
  std::string search(const std::string& input, int expectedStatus = 0) {
    const test::RunResult r = run("search", input);
    EXPECT_EQ(r.status, expectedStatus) << r.output;
    // Without the prompt a marker text is returned, so an exact comparison fails and shows why.
    const std::size_t at = r.output.find(kOptionsPrompt);
    return at == std::string::npos ? "<no prompt>" : r.output.substr(at + kOptionsPrompt.size());
  }

  // The lines of the list from the one that begins with `start`, as many
  // as `count`, each with "\n".
  std::string listLines(const std::string& start, std::size_t count) const {
    for (std::size_t i = 0; i < list.size(); ++i) {
      // A list line shorter than start is compared as it is and simply doesn't match. Callers end
      // start with a space so that the whole name must match.
      if (list[i].compare(0, start.size(), start) != 0) continue;
      std::string text;
      for (std::size_t j = i; j < i + count && j < list.size(); ++j) text += list[j] + "\n";
      return text;
    }
    ADD_FAILURE() << "no list line begins with " << start;
    return {};
  }

  // Pads the tag to 12 characters and adds 6 spaces, so the description starts in column 25
  // whatever the tag's length. The header takes three lines of a page: a blank one, the area and
  // the rule.
  static std::string areaShown(const std::string& tag, const std::string& description) {
    std::string padded = tag;
    padded.resize(12, ' ');
    return "\nArea: " + padded + "      " + description + "\n" + kRule78 + "\n";
  }

  std::string result() const { return test::readFile(dir / "RESULT.TXT"); }

  test::TempDir dir;
  std::vector<std::string> list;
};

struct NamesCase {
  const char* text;
  const char* options;
  std::vector<std::string> found;
};

TEST_F(SearchOnFilelist, MatchCasesFindTheirEntries) {
  const NamesCase cases[] = {
      {"zip", "", {"DOOM.ZIP", "DOOM2.ZIP", "LEVELS.ZIP", "WADS.ZIP", "ADDON.ZIP", "PKZ204G.EXE",
                   "ZIPTOOL.EXE"}},
      {"zip", "i", {"DOOM.ZIP", "PKZ204G.EXE"}},
      {"ZIP", "I", {"DOOM.ZIP", "DOOM2.ZIP", "LEVELS.ZIP", "WADS.ZIP", "ADDON.ZIP", "ZIPTOOL.EXE"}},
      // DOOM.ZIP holds zip in its description too, but its first zip is in the name.
      {"zip", "d", {"PKZ204G.EXE"}},
      {"zip", "F", {"DOOM.ZIP", "DOOM2.ZIP", "LEVELS.ZIP", "WADS.ZIP", "ADDON.ZIP", "ZIPTOOL.EXE"}},
      {"doom", "w", {"LEVELS.ZIP", "ADDON.ZIP"}},
      {"DOOM", "Wi", {}},
      {"doom", "iw", {"LEVELS.ZIP", "ADDON.ZIP"}},
      // Only the first four characters count: the w in the fifth place is ignored.
      {"doom", "   dw", {"LEVELS.ZIP", "WADS.ZIP", "ADDON.ZIP"}},
  };
  // Each name is checked both ways: those in found must be shown and the others must not. The DEMO
  // files aren't in kAllNames, but a false hit among them would still upset the closing count.
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.options);
    const std::string shown = search(std::string(c.text) + "\n" + c.options + "\n");
    for (const char* name : kAllNames) {
      const bool wanted = std::find(c.found.begin(), c.found.end(), name) != c.found.end();
      // The line end before the name and the space after it limit the match to the start of an
      // entry, so a name mentioned within a description doesn't count.
      EXPECT_EQ(shown.find("\n" + std::string(name) + " ") != std::string::npos, wanted) << name;
    }
    const std::size_t n = c.found.size();
    const std::string closing =
        n == 0 ? "\n\nNo files found.\n"
               : "\n\n" + std::to_string(n) + (n == 1 ? " File" : " Files") +
                     " found by Heraldo/2 v0.28b\n";
    EXPECT_NE(shown.find(closing), std::string::npos);
  }
}

TEST_F(SearchOnFilelist, HitOnTheThirdLineShowsTheEntryFromItsFirstLine) {
  // OS/2 stands only in the second continuation line of DOOM.ZIP, yet all three lines are
  // expected: the search must hold an entry's earlier lines until it knows whether a later one
  // matches.
  const std::string shown = search("OS/2\n\n");
  EXPECT_EQ(shown, areaShown("GAMES", "Games for DOS") + listLines("DOOM.ZIP ", 3) +
                       "\n\n1 File found by Heraldo/2 v0.28b\n\n0 seconds.\n\n\n\n\n");
}

TEST_F(SearchOnFilelist, ResultFileHasHeadingBothAreasAndTheCount) {
  // One body serves both outputs. The console adds the elapsed time after it; the result file puts
  // a heading before it and has CR LF line ends.
  const std::string body = areaShown("GAMES", "Games for DOS") + listLines("DOOM.ZIP ", 3) +
                           areaShown("UTILS", "Utilities") + listLines("PKZ204G.EXE ", 1) +
                           "\n\n2 Files found by Heraldo/2 v0.28b\n";
  EXPECT_EQ(search("zip\ni\n"), body + "\n0 seconds.\n\n\n\n\n");
  std::string expected = "Heraldo found the following file(s) searching for zip:\n" + body;
  std::string crlf;
  for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(result(), crlf);
}

TEST_F(SearchOnFilelist, EmptyTextShowsEveryEntryAndPagesThem) {
  // Every entry and the trailer line, and the upper rule line of each area
  // header after the first, which still belongs to the area before it.
  const std::string shown = search("\n\n");
  for (const char* name : kAllNames)
    EXPECT_NE(shown.find("\n" + std::string(name) + " "), std::string::npos) << name;
  EXPECT_NE(shown.find("FileList by Heraldo/2 v0.28b\n"), std::string::npos);
  // 8 game and utility files, 25 demos, the trailer line and 2 rule lines make 36.
  EXPECT_NE(shown.find("\n\n36 Files found by Heraldo/2 v0.28b\n"), std::string::npos);
  EXPECT_NE(shown.find("-more-\r"), std::string::npos);
}

TEST_F(SearchOnFilelist, ListWithHeadersAtTheLeftHasNoAreasToSearch) {
  // Replaces the list made by SetUp. The same empty search that shows everything in the test above
  // must find nothing here, since no area header is recognised.
  makeList("ForceHeaderLeft\r\n");
  EXPECT_EQ(search("\n\n"), "\n\nNo files found.\n\n0 seconds.\n\n\n\n\n");
  EXPECT_EQ(result(), "");
}

TEST_F(SearchOnFilelist, QuitAtTheFirstMoreEndsWithoutTheCount) {
  // The DEMOS header and 21 of its 25 entries fill the first page.
  const std::string shown = search("demo\n\nq");
  // Three header lines and 21 entries make a page of 24 lines, so DEMO10 to DEMO30 are shown. The
  // output ends right at the marker, with no count or elapsed time.
  EXPECT_EQ(shown, areaShown("DEMOS", "Demo programs") + listLines("DEMO10.LZH ", 21) + "-more-");
  const std::string saved = result();
  // The result file stops at the same entry as the screen, so entries are saved as they are shown
  // and not ahead of the pager.
  EXPECT_NE(saved.find("DEMO30.LZH "), std::string::npos);
  EXPECT_EQ(saved.find("DEMO31.LZH "), std::string::npos);
  EXPECT_EQ(saved.find("found by Heraldo"), std::string::npos);
}

}  // namespace
}  // namespace heraldo
