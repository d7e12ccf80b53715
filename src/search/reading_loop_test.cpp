#include "search/reading_loop.h"

#include <gtest/gtest.h>

#include <vector>

#include "search/chunked_bytes.h"

namespace heraldo {
namespace {

const std::string kRule76(76, '=');
const std::string kRule78(78, '=');
const std::string kClosingTail = " found by Heraldo/2 v0.28b\n";

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The area section header as the lists carry it.
std::string areaHeader(const std::string& tag, const std::string& description,
                       bool left = false) {
  const std::string indent2 = left ? "" : "  ";
  const std::string indent5 = left ? "" : "     ";
  return "\n\n" + indent2 + kRule76 + "\n" + indent5 + "Area: " + padded(tag, 12) + "      " +
         description + "\n" + indent2 + kRule76 + "\n\n";
}

std::string areaText(const std::string& tag, const std::string& description) {
  return "Area: " + padded(tag, 12) + "      " + description;
}

// First line of an entry and its continuation lines.
std::string entry(const std::string& name, const std::string& description) {
  return padded(name, 12) + "   12k 02-04-94  " + description + "\n";
}
std::string more(const std::string& text) { return std::string(29, ' ') + text + "\n"; }

struct Outcome {
  SearchSummary summary;
  std::string console;
  std::string result;
};

// The list is read `chunk` bytes at a time into blocks of `block` bytes.
Outcome search(const std::string& listText, const std::string& text,
               const std::string& options = "", const std::string& keys = "",
               std::size_t chunk = 4096, std::size_t block = ListText::kBlockSize) {
  ListText bytes(chunkedBytes(listText, chunk), block);
  ListLineReader list(bytes);
  Outcome outcome;
  std::size_t nextKey = 0;
  const SearchOutput output{
      [&outcome](std::string_view t) { outcome.console += t; },
      [&]() -> int {
        return nextKey < keys.size() ? static_cast<unsigned char>(keys[nextKey++]) : -1;
      },
      [&outcome](std::string_view t) { outcome.result += t; }};
  SearchRequest request;
  EXPECT_TRUE(buildSearchRequest(text, options, request));
  outcome.summary = searchAllFilesList(list, request, output);
  return outcome;
}

std::size_t countOf(const std::string& haystack, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

const std::string kHeaderCopy = "Files of The Shooter BBS, 386 and up\n  all shooter files\n\n";

const std::string kGames = areaHeader("GAMES", "Games for DOS") +
                           entry("DOOM.ZIP", "Shareware shooter") + more("from id software") +
                           more("needs a 386 or better") + more("and 4 MB of memory") +
                           entry("QUAKE.ZIP", "Another shooter") + more("shooter in 3D");
const std::string kUtils = areaHeader("UTILS", "Utilities") + entry("PKZ204G.EXE", "Packer") +
                           entry("SHOOTER.ZIP", "Screen shots") + "\n";
const std::string kTrailer = "FileList by Heraldo/2 v0.28b\n\n";

TEST(ReadingLoop, HitOnThirdLineShowsTheWholeEntryUnderItsArea) {
  const Outcome out = search(kHeaderCopy + kGames + kUtils + kTrailer, "386");
  const std::string shown = "\n" + areaText("GAMES", "Games for DOS") + "\n" + kRule78 + "\n" +
                            entry("DOOM.ZIP", "Shareware shooter") + more("from id software") +
                            more("needs a 386 or better") + more("and 4 MB of memory");
  const std::string closing = "\n\n1 File" + kClosingTail;
  EXPECT_EQ(out.summary.end, SearchEnd::Finished);
  EXPECT_EQ(out.summary.hits, 1u);
  EXPECT_EQ(out.console, shown + closing);
  EXPECT_EQ(out.result,
            "Heraldo found the following file(s) searching for 386:\n" + shown + closing);
}

TEST(ReadingLoop, EachAreaHeaderShownOnceAndContinuationLinesAreNoNewHits) {
  // "shooter" is in the header copy (skipped), twice in QUAKE.ZIP (one hit)
  // and in the name of SHOOTER.ZIP in the second area.
  const Outcome out = search(kHeaderCopy + kGames + kUtils + kTrailer, "SHOOTER");
  const std::string games = "\n" + areaText("GAMES", "Games for DOS") + "\n" + kRule78 + "\n" +
                            entry("DOOM.ZIP", "Shareware shooter") + more("from id software") +
                            more("needs a 386 or better") + more("and 4 MB of memory") +
                            entry("QUAKE.ZIP", "Another shooter") + more("shooter in 3D");
  const std::string utils = "\n" + areaText("UTILS", "Utilities") + "\n" + kRule78 + "\n" +
                            entry("SHOOTER.ZIP", "Screen shots");
  const std::string closing = "\n\n3 Files" + kClosingTail;
  EXPECT_EQ(out.summary.hits, 3u);
  EXPECT_EQ(out.console, games + utils + closing);
  EXPECT_EQ(out.result, "Heraldo found the following file(s) searching for shooter:\n" + games +
                            utils + closing);
}

TEST(ReadingLoop, WithoutHitsOnlyTheConsoleHearsOfIt) {
  const std::string leftList = kHeaderCopy + areaHeader("GAMES", "Games", true) +
                               entry("DOOM.ZIP", "Shooter") + kTrailer;
  for (const std::string& list : {kGames + kTrailer, leftList}) {
    const Outcome out = search(list, list == leftList ? "" : "nowhere");
    EXPECT_EQ(out.summary.end, SearchEnd::Finished);
    EXPECT_EQ(out.summary.hits, 0u);
    EXPECT_EQ(out.console, "\n\nNo files found.\n");
    EXPECT_EQ(out.result, "");
  }
}

TEST(ReadingLoop, EmptyTextMakesEveryLineThatBeginsPrintableAHit) {
  const Outcome out = search(kGames + kUtils + kTrailer, "");
  // DOOM, QUAKE, PKZ204G, SHOOTER, the trailer line of the last area, and the
  // upper rule of the UTILS header, which still belongs to the GAMES area
  // (shown with the empty line before it). Empty lines never are hits.
  EXPECT_EQ(out.summary.hits, 6u);
  EXPECT_NE(out.console.find(more("shooter in 3D") + "\n  " + kRule76 + "\n\n" +
                             areaText("UTILS", "Utilities")),
            std::string::npos);
  EXPECT_NE(out.console.find("\nFileList by Heraldo/2 v0.28b\n\n\n6 Files" + kClosingTail),
            std::string::npos);
}

TEST(ReadingLoop, ReportLinesCountOnlyWhenTheyBeginPrintable) {
  const std::string report = "\xC9\xCD\xCD Top Downloads \xCD\xCD\xBB\n"
                             "\xBA DOOM.ZIP      99 downloads \xBA\n"
                             "Top: QUAKE.ZIP  (top downloads)\n";
  const Outcome boxed = search(kUtils + report + kTrailer, "downloads");
  EXPECT_EQ(boxed.summary.hits, 1u);
  EXPECT_EQ(boxed.console, "\n" + areaText("UTILS", "Utilities") + "\n" + kRule78 + "\n" +
                               "Top: QUAKE.ZIP  (top downloads)\n\n\n1 File" + kClosingTail);
}

TEST(ReadingLoop, EntryShownIsBoundedByTheTwentyLineHistory) {
  // A hit on the 25th line of an entry shows the last 20 lines read.
  std::string list = areaHeader("BIG", "Big") + entry("BIG.ZIP", "line 0");
  for (int i = 1; i < 25; ++i) list += more("line " + std::to_string(i));
  list += more("target");
  Outcome out = search(list, "target");
  std::string expected;
  for (int i = 6; i < 25; ++i) expected += more("line " + std::to_string(i));
  expected += more("target");
  EXPECT_EQ(out.console, "\n" + areaText("BIG", "Big") + "\n" + kRule78 + "\n" + expected +
                             "\n\n1 File" + kClosingTail);

  // A hit on a space line right after the header has nothing before it.
  out = search(areaHeader("ODD", "Odd") + more("target") + more("after"), "target");
  EXPECT_EQ(out.console, "\n" + areaText("ODD", "Odd") + "\n" + kRule78 + "\n" + more("target") +
                             more("after") + "\n\n1 File" + kClosingTail);
}

TEST(ReadingLoop, RestOfALongLineIsReadAsALineOfItsOwn) {
  // 29 + 70 characters: the piece after column 79 begins with a letter, ends
  // the shown entry and is tested on its own.
  const std::string longLine = std::string(29, ' ') + std::string(50, '-') + "tail with zip here";
  const std::string list = areaHeader("LONG", "Long") + entry("A.ZIP", "first") + longLine +
                           "\n" + more("after tail");
  const Outcome out = search(list, "zip");
  EXPECT_EQ(out.summary.hits, 2u);
  EXPECT_EQ(out.console, "\n" + areaText("LONG", "Long") + "\n" + kRule78 + "\n" +
                             entry("A.ZIP", "first") + longLine.substr(0, 79) + "\n" +
                             "tail with zip here\n" + more("after tail") + "\n\n2 Files" +
                             kClosingTail);
}

std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Small blocks move the list's bytes while the entry history still points at
// them, and cut hits, entries and CR LF pairs anywhere: what is shown and
// written stays the same.
TEST(ReadingLoop, SameOutcomeWhateverBlocksTheListIsReadIn) {
  const std::string longEntry = entry("LONG.ZIP", "long") + std::string(29, ' ') +
                                std::string(60, 'x') + "shooter 386\n" + more("after");
  const std::string lists[] = {kHeaderCopy + kGames + kUtils + kTrailer,
                               withCrLf(kHeaderCopy + kGames + longEntry + kUtils + kTrailer)};
  for (const std::string& list : lists) {
    for (const char* text : {"shooter", "386", "", "memory", "zip\r"}) {
      const Outcome whole = search(list, text);
      for (std::size_t block : {1, 5, 16, 100}) {
        SCOPED_TRACE(std::string(text) + ", blocks of " + std::to_string(block));
        const Outcome cut = search(list, text, "", "", 3, block);
        EXPECT_EQ(cut.summary.hits, whole.summary.hits);
        EXPECT_EQ(cut.console, whole.console);
        EXPECT_EQ(cut.result, whole.result);
      }
    }
  }
  EXPECT_EQ(search(lists[1], "386").summary.hits, 2u);
}

struct PagerCase {
  const char* keys;
  SearchEnd end;
  std::size_t prompts;
};

TEST(ReadingLoop, PagerStopsEvery24LinesAndQuitsOnEscOrQ) {
  std::string list = areaHeader("MANY", "Many");
  for (int i = 0; i < 60; ++i) list += entry("F" + std::to_string(i) + ".ZIP", "zip file");
  // 3 header lines + 60 entry lines: "-more-" after lines 24 and 48.
  const PagerCase cases[] = {
      {"q", SearchEnd::Quit, 1},      {"\x1b", SearchEnd::Quit, 1},
      {" q", SearchEnd::Quit, 2},     {"Qx", SearchEnd::Finished, 2},
      {"", SearchEnd::Finished, 2},  // end of input is a key that goes on
  };
  for (const PagerCase& c : cases) {
    SCOPED_TRACE(c.keys);
    const Outcome out = search(list, "zip", "", c.keys);
    EXPECT_EQ(out.summary.end, c.end);
    EXPECT_EQ(countOf(out.console, "-more-"), c.prompts);
    const std::size_t goneOn = c.end == SearchEnd::Quit ? c.prompts - 1 : c.prompts;
    EXPECT_EQ(countOf(out.console, "-more-\r"), goneOn);
    EXPECT_EQ(countOf(out.console, "found by Heraldo"), c.end == SearchEnd::Quit ? 0u : 1u);
  }
  // Quitting at the first prompt: 21 entries shown, each also in the results.
  const Outcome out = search(list, "zip", "", "q");
  EXPECT_EQ(countOf(out.result, "zip file"), 21u);
  EXPECT_EQ(countOf(out.console, "zip file"), 21u);
  const std::string lastShown = entry("F20.ZIP", "zip file") + "-more-";
  EXPECT_EQ(out.console.substr(out.console.size() - lastShown.size()), lastShown);
}

}  // namespace
}  // namespace heraldo
