// The HTML page and the JSON list fed through the scan's sink: contents,
// escaping, code page 437, continuation lines, counters, an empty area, and
// the file appearing only when complete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_value.h"
#include "test_support.h"
#include "weblist/web_test_records.h"
#include "weblist/html_list.h"
#include "weblist/json_list.h"

namespace heraldo {
namespace {

using test::area;
using test::dosDate;

// One row of a test board. Rows are written as positional aggregates, so the order of the members
// is part of how every board below reads. The last two members have defaults, so a row may stop
// after its continuation lines: it then has no separate name on disk and is not marked as recent.
// The continuation views point at string literals, which outlive any board.
struct TestFile {
  std::string name;
  std::uint32_t size;
  std::uint16_t date;
  std::optional<std::int32_t> counter;
  std::string description;
  std::vector<std::string_view> continuation;
  std::string diskName = {};
  bool recent = false;
};

// An area as the scan would report it. sizeKb is typed in by hand and handed on as it stands, so
// it has to fit the rows: for UTILS, 1023 bytes count as 1 kB and 5 MB as 5120 kB, which gives
// 5121.
struct TestArea {
  AreaRecord record;
  std::vector<TestFile> files;
  std::uint32_t sizeKb;
};

// UTILS with markup in every text, an empty area, and GAMES.
std::vector<TestArea> smallBoard() {
  // The rows differ where the lists have to differ: a name on disk in other case, a missing
  // counter, an area without a description, one recent file. The literal for "über" is split after
  // \x81 because a hex escape takes in every hex digit that follows, and b and e are hex digits.
  return {
      {area(1, "UTILS<&>", "Utilities \"DOS\" & <OS/2>"),
       {{"A&B<1>.EXE", 1023, dosDate(1994, 4, 2), 12, "Archiver <fast> & \"small\" it's",
         {"second\tline", "\xDA\xC4\xBF box \xB3"}, "a&b<1>.exe"},
        {"BIG.ZIP", 5u * 1024 * 1024, dosDate(2001, 1, 5), std::nullopt, "Big \x81" "ber file", {}}},
       5121},
      {area(2, "EMPTY", "Nothing here"), {}, 0},
      {area(7, "GAMES", ""), {{"DOOM.ZIP", 2048, dosDate(2026, 12, 1), 40, "Doom", {}, "Doom.zip", true}}, 2},
  };
}

// Plays a board into a list in the order of a scan: beginArea, its files, endArea with the totals.
// An empty area still gets its begin and end, with 0 files, so it is up to the list to leave it
// out. Neither open() nor finish() is called here; the caller does that before and after.
void feed(ListedFileSink& sink, const std::vector<TestArea>& board) {
  for (const TestArea& a : board) {
    sink.beginArea(a.record);
    for (const TestFile& f : a.files)
      sink.file(ListedFile{f.name, f.size, f.date, f.counter, f.description, f.continuation, f.diskName, f.recent});
    sink.endArea(static_cast<std::uint32_t>(a.files.size()), a.sizeKb);
  }
}

// The date is given twice, once as a value and once as ready text, because the lists use both: the
// JSON list writes 2026-12-16, and the HTML page puts that form in the datetime attribute with
// 16-12-2026 as the visible text. The board name holds markup and byte 0x81, so each use of it
// tests escaping and conversion at once.
WebPageInfo pageInfo(bool counters = true) {
  WebPageInfo info;
  info.board = "The <Sample> Board \x81";
  info.date = LocalDateTime{2026, 12, 16, 21, 5, 0};
  info.listDate = "16-12-2026";
  info.counters = counters;
  return info;
}

// Counts the places where the piece starts, moving on by one character after each hit, so
// overlapping hits would count separately.
std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(JsonList, FieldByField) {
  test::TempDir dir;
  JsonList list(pageInfo());
  ASSERT_TRUE(list.open(dir / "files.json"));
  feed(list, smallBoard());
  EXPECT_FALSE(test::exists(dir / "files.json"));  // only complete files appear
  ASSERT_TRUE(list.finish());
  // The directory holds nothing but the finished list, so whatever was written to before finish()
  // is gone too.
  EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"files.json"});

  const std::string text = test::readFile(dir / "files.json");
  std::size_t errorAt = 0;
  auto doc = test::JsonParser::parse(text, &errorAt);
  ASSERT_TRUE(doc) << "invalid JSON at offset " << errorAt << ": " << text.substr(errorAt, 40);
  EXPECT_EQ(doc->keys(), (std::vector<std::string>{"board", "date", "areas"}));
  EXPECT_EQ((*doc)["board"].text, "The <Sample> Board ü");
  EXPECT_EQ((*doc)["date"].text, "2026-12-16");

  const auto& areas = (*doc)["areas"].items;
  // Positions in the array are those of the areas that have files, not area numbers: areas[1] is
  // area 7. The size is asserted, not just expected, because the lines below index into the array.
  ASSERT_EQ(areas.size(), 2u);  // the empty area is left out
  EXPECT_EQ(areas[0].keys(), (std::vector<std::string>{"number", "tag", "description", "files"}));
  EXPECT_EQ(areas[0]["number"].number, 1);
  EXPECT_EQ(areas[0]["tag"].text, "UTILS<&>");
  EXPECT_EQ(areas[0]["description"].text, "Utilities \"DOS\" & <OS/2>");
  EXPECT_EQ(areas[1]["number"].number, 7);
  EXPECT_EQ(areas[1]["description"].text, "");

  const auto& files = areas[0]["files"].items;
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].keys(),
            (std::vector<std::string>{"name", "size", "date", "counter", "description", "file", "url"}));
  EXPECT_EQ(files[0]["name"].text, "A&B<1>.EXE");
  EXPECT_EQ(files[0]["size"].number, 1023);
  EXPECT_EQ(files[0]["date"].text, "1994-04-02");
  EXPECT_EQ(files[0]["counter"].number, 12);
  const auto& lines = files[0]["description"].items;
  // The description and its two continuation lines become three entries of one array. The tab in
  // the second stays a tab here, where the HTML page shows a space.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "Archiver <fast> & \"small\" it's");
  EXPECT_EQ(lines[1].text, "second\tline");
  EXPECT_EQ(lines[2].text, "┌─┐ box │");

  EXPECT_EQ(files[1]["size"].number, 5 * 1024 * 1024);
  EXPECT_EQ(files[1]["date"].text, "2001-01-05");
  // A file without a counter keeps the key with a null value, so a reader can tell it from a file
  // with 0 downloads.
  EXPECT_TRUE(files[1]["counter"].isNull());
  ASSERT_EQ(files[1]["description"].items.size(), 1u);
  EXPECT_EQ(files[1]["description"][0].text, "Big über file");
  EXPECT_EQ(files[0]["file"].text, "a&b<1>.exe");
  // The url is null because this list was made without a function that gives download addresses;
  // OnDiskNamesAndDownloadLinks covers the other case.
  EXPECT_TRUE(files[0]["url"].isNull());
}

TEST(JsonList, NoAreasGiveAnEmptyList) {
  test::TempDir dir;
  JsonList list(pageInfo());
  ASSERT_TRUE(list.open(dir / "files.json"));
  // The only area is empty and is dropped, yet the document must still parse and hold an areas
  // array, just one with no items.
  feed(list, {{area(2, "EMPTY", "Nothing"), {}, 0}});
  ASSERT_TRUE(list.finish());
  auto doc = test::JsonParser::parse(test::readFile(dir / "files.json"));
  ASSERT_TRUE(doc);
  EXPECT_TRUE((*doc)["areas"].items.empty());
}

// A list that cannot be made leaves the old file of that name alone.
TEST(WebLists, UnwritablePlaceKeepsEverythingAsItWas) {
  // A plain file stands where the path needs a directory, so opening fails whatever rights the
  // user running the tests has.
  test::TempDir dir;
  test::writeFile(dir / "plain", "a file, not a directory");
  JsonList json(pageInfo());
  EXPECT_FALSE(json.open(dir / "plain/files.json"));
  HtmlList html(pageInfo());
  EXPECT_FALSE(html.open(dir / "plain/files.html"));
  EXPECT_EQ(test::readFile(dir / "plain"), "a file, not a directory");
}

TEST(JsonList, ReplacesTheEarlierFileWhole) {
  test::TempDir dir;
  test::writeFile(dir / "files.json", "old");
  JsonList list(pageInfo());
  ASSERT_TRUE(list.open(dir / "files.json"));
  feed(list, smallBoard());
  // All areas have been fed by now, and a reader still finds the old content: the change happens
  // in finish(), not while the list grows.
  EXPECT_EQ(test::readFile(dir / "files.json"), "old");
  ASSERT_TRUE(list.finish());
  EXPECT_TRUE(test::JsonParser::parse(test::readFile(dir / "files.json")));
  EXPECT_EQ(test::listDir(dir.path()).size(), 1u);
}

class HtmlPage : public ::testing::Test {
 protected:
  // Takes a page from open() to finish() and returns its text. It can be called once per test,
  // since it expects that files.html does not exist before finish(). The checks are EXPECT and not
  // ASSERT because an ASSERT returns without a value, which a function returning a string does not
  // allow. No site options are passed, so the three files stay on a single page.
  std::string write(const HtmlPageFrame& frame, bool counters = true) {
    HtmlList list(pageInfo(counters));
    EXPECT_TRUE(list.open(dir / "files.html"));
    feed(list, smallBoard());
    EXPECT_FALSE(test::exists(dir / "files.html"));
    EXPECT_EQ(list.finish(frame), std::vector<PageFailure>{});
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"files.html"});  // no scratch left
    return test::readFile(dir / "files.html");
  }
  test::TempDir dir;
};

TEST_F(HtmlPage, StandaloneUtf8Page) {
  const std::string page = write({});
  // rfind with position 0 can match only at the very start, so this tests how the page begins
  // without searching the rest of it.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">", 0), 0u);
  EXPECT_NE(page.find("<title>Files of The &lt;Sample&gt; Board ü</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>The &lt;Sample&gt; Board ü</h1>"), std::string::npos);
  EXPECT_NE(page.find("<time datetime=\"2026-12-16\">16-12-2026</time>"), std::string::npos);
  // The empty area is not counted: the board has three areas, two of them with files.
  EXPECT_NE(page.find("3 files in 2 areas"), std::string::npos);
  // Nothing from outside: no links to other files, no outside scripts or styles.
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
  EXPECT_EQ(page.find("@import"), std::string::npos);
  EXPECT_EQ(page.find("url("), std::string::npos);
  EXPECT_EQ(count(page, "<script>"), 1u);
  EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
}

// The row id is built from the area number and the listed name in lower case, with markup
// characters written as an underscore and their hex code: & is 26, < is 3c and > is 3e, so
// A&B<1>.EXE in area 1 becomes f1-a_26b_3c1_3e.exe. Without download links the row shows the
// listed name, not the one on disk.
TEST_F(HtmlPage, EveryBoardTextEscaped) {
  const std::string page = write({});
  // Cells end in tabs; the board's own tabs show as spaces.
  EXPECT_NE(page.find("<tr id=\"f1-a_26b_3c1_3e.exe\"><td>A&amp;B&lt;1&gt;.EXE\t<td>1023 B\t<td>1994-04-02\t<td>12\t<td>"
                      "Archiver &lt;fast&gt; &amp; &quot;small&quot; it&#39;s<br>second line<br>┌─┐ box │\n"),
            std::string::npos);
  EXPECT_NE(page.find("Utilities &quot;DOS&quot; &amp; &lt;OS/2&gt;"), std::string::npos);
  EXPECT_NE(page.find("UTILS&lt;&amp;&gt;"), std::string::npos);
  // The escaped forms were found above; these checks make sure that the raw forms do not also turn
  // up elsewhere, such as in the title, the contents or an attribute.
  EXPECT_EQ(page.find("<1>"), std::string::npos);
  EXPECT_EQ(page.find("<fast>"), std::string::npos);
  EXPECT_EQ(page.find("<Sample>"), std::string::npos);
  EXPECT_EQ(page.find("<OS/2>"), std::string::npos);
}

// Section ids and row ids count differently. Sections are numbered in the order they appear, so
// area 7 is section a2, while its row is f7-doom.zip. Links from the contents use the section
// number. The 5121 kB of UTILS are shown as 5.0 MB.
TEST_F(HtmlPage, SectionsAndContents) {
  const std::string page = write({});
  // One section per area with files; the empty area has none, in the
  // contents neither.
  EXPECT_EQ(count(page, "<section id=\"a"), 2u);
  EXPECT_EQ(page.find("Nothing here"), std::string::npos);
  EXPECT_NE(page.find("<tr><td><a href=\"#a1\">Utilities &quot;DOS&quot; &amp; &lt;OS/2&gt;</a>"
                      "<td>UTILS&lt;&amp;&gt;<td class=\"n\">2<td class=\"n\">5.0 MB\n"),
            std::string::npos);
  // An area without a description is named by its tag.
  EXPECT_NE(page.find("<tr><td><a href=\"#a2\">GAMES</a><td>GAMES<td class=\"n\">1<td class=\"n\">2 kB\n"),
            std::string::npos);
  EXPECT_NE(page.find("<section id=\"a2\"><h2>GAMES</h2><p class=\"m\">GAMES &middot; area 7</p>"),
            std::string::npos);
  // The contents come before the sections.
  EXPECT_LT(page.find("href=\"#a2\""), page.find("<section id=\"a1\""));
  // A file without a counter has an empty counter cell.
  EXPECT_NE(page.find("<tr id=\"f1-big.zip\"><td>BIG.ZIP\t<td>5.0 MB\t<td>2001-01-05\t<td>\t<td>Big über file\n"), std::string::npos);
}

// With counters off the whole cell is missing, so the description follows straight after the date.
// That differs from a file without a counter on a page with counters, which keeps an empty cell so
// that the columns still line up.
TEST_F(HtmlPage, NoCounterColumnWhenCountersAreOff) {
  const std::string page = write({}, false);
  EXPECT_EQ(page.find("<th title=\"Downloads\">"), std::string::npos);
  EXPECT_NE(page.find("<tr id=\"f7-doom.zip\" class=\"new\"><td>DOOM.ZIP\t<td>2 kB\t<td>2026-12-01 "
                      "<span class=\"nw\">new</span>\t<td>Doom\n"),
            std::string::npos);
}

TEST_F(HtmlPage, FrameTextsAndReports) {
  TopDownloadsTable top;
  top.offer("DOOM.ZIP      [40] Doom", 40);
  top.offer("A&B<1>.EXE    [12] Archiver <fast>", 12);
  AreaStatsTable stats;
  stats.append({"Utilities <DOS>", 5121, 2});
  stats.append({"Nothing here", 0, 0});
  stats.append({"Games", 70000, 65535});
  HtmlPageFrame frame;
  frame.header = std::vector<std::string>{"\xC9\xCD\xCD\xBB", "\xBA <Hi> \xBA", "\xC8\xCD\xCD\xBC"};
  frame.footer = std::vector<std::string>{"Bye & thanks"};
  // The frame holds pointers to both tables, so they must live until finish() has returned; here
  // they are locals of the test and outlive the call to write().
  frame.top = &top;
  frame.stats = &stats;
  const std::string page = write(frame);

  EXPECT_NE(page.find("<pre class=\"f\">╔══╗\n║ &lt;Hi&gt; ║\n╚══╝</pre>"), std::string::npos);
  EXPECT_NE(page.find("<pre class=\"f\">Bye &amp; thanks</pre>"), std::string::npos);
  // Fixes the order on the page: the header text stands before the contents, and the footer text
  // comes after the reports.
  EXPECT_LT(page.find("╔══╗"), page.find("id=\"toc\""));
  EXPECT_GT(page.find("Bye &amp;"), page.find("id=\"stats\""));

  EXPECT_NE(page.find("<tr><td class=\"n\">1<td class=\"t\">DOOM.ZIP      [40] Doom<td class=\"n\">40\n"
                      "<tr><td class=\"n\">2<td class=\"t\">A&amp;B&lt;1&gt;.EXE    [12] Archiver &lt;fast&gt;"
                      "<td class=\"n\">12\n</table>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><td>Utilities &lt;DOS&gt;<td class=\"n\">2<td class=\"n\">5121\n"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>Nothing here<td class=\"n\">0<td class=\"n\">0\n"), std::string::npos);
  // The page counts the totals in full (65537 files), past 16 bits.
  EXPECT_NE(page.find("<tfoot><tr><th>Total<th class=\"n\">65537<th class=\"n\">75121\n"), std::string::npos);
}

TEST_F(HtmlPage, WithoutFrameTextsOrReports) {
  const std::string page = write({});
  EXPECT_EQ(page.find("<pre"), std::string::npos);
  EXPECT_EQ(page.find("id=\"top\""), std::string::npos);
  EXPECT_EQ(page.find("id=\"stats\""), std::string::npos);
  EXPECT_NE(page.find("<footer>FileList by Heraldo/2 v0.28b</footer>"), std::string::npos);
}

// Sections larger than the write buffer reach the page whole and in order.
TEST_F(HtmlPage, LargeAreaStreamsThrough) {
  HtmlList list(pageInfo());
  ASSERT_TRUE(list.open(dir / "files.html"));
  AreaRecord big = area(3, "BIG", "Big");
  list.beginArea(big);
  const std::string description(300, 'd');
  // The name and the record around it live for one turn of the loop only, so the list must have
  // taken what it needs by the time file() returns. A list that kept a view of them for later
  // would write wrong rows here.
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "F" + std::to_string(i) + ".ZIP";
    list.file(ListedFile{name, 100, dosDate(2000, 1, 1), std::nullopt, description, {}, {}, false});
  }
  list.endArea(5000, 5000);
  ASSERT_EQ(list.finish({}), std::vector<PageFailure>{});
  const std::string page = test::readFile(dir / "files.html");
  // 5000 rows in bodies of 100 make 50 bodies. The first is opened with the table, which leaves 49
  // places where one body closes and the next opens. Names count from 0, so F99 is the hundredth
  // row and still in the first body, and F100 starts the second.
  EXPECT_EQ(count(page, "<tr id=\"f3-f"), 5000u);
  // In bodies of a hundred rows, which a browser can leave out of sight.
  EXPECT_EQ(count(page, "</tbody><tbody><tr id=\"f3-f"), 49u);
  EXPECT_NE(page.find("<tr id=\"f3-f99.zip\">"), std::string::npos);
  EXPECT_NE(page.find("</tbody><tbody><tr id=\"f3-f100.zip\">"), std::string::npos);
  EXPECT_LT(page.find("<td>F4998.ZIP\t"), page.find("<td>F4999.ZIP\t"));
  EXPECT_LT(page.find("<td>F4999.ZIP\t"), page.find("</main>"));
}

TEST(JsonList, OnDiskNamesAndDownloadLinks) {
  test::TempDir dir;
  // The function is given the area and returns the base address of its files, or nothing when they
  // have none. The list adds a slash and the name on disk, percent-encoded: a&b<1>.exe becomes
  // a%26b%3C1%3E.exe. GAMES gets no address, so its url stays null although its name on disk is
  // known.
  JsonList list(pageInfo(), [](const AreaRecord& a) -> std::optional<std::string> {
    if (a.areaNumber == 1) return "https://bbs.example.org/utils";
    return std::nullopt;
  });
  ASSERT_TRUE(list.open(dir / "files.json"));
  feed(list, smallBoard());
  ASSERT_TRUE(list.finish());
  auto doc = test::JsonParser::parse(test::readFile(dir / "files.json"));
  ASSERT_TRUE(doc);
  const auto& utils = (*doc)["areas"][0]["files"];
  EXPECT_EQ(utils[0]["name"].text, "A&B<1>.EXE");  // the old fields stay as they were
  EXPECT_EQ(utils[0]["file"].text, "a&b<1>.exe");
  EXPECT_EQ(utils[0]["url"].text, "https://bbs.example.org/utils/a%26b%3C1%3E.exe");
  EXPECT_EQ(utils[1]["file"].text, "BIG.ZIP");  // no name on disk given: the listed one
  EXPECT_EQ(utils[1]["url"].text, "https://bbs.example.org/utils/BIG.ZIP");
  const auto& games = (*doc)["areas"][1]["files"];
  EXPECT_EQ(games[0]["file"].text, "Doom.zip");
  EXPECT_TRUE(games[0]["url"].isNull());
}

// The site: an index page, one page per area, the search index in parts.
class HtmlSite : public ::testing::Test {
 protected:
  // Unlike the page fixture, this one hands the failures back instead of checking them, and does
  // not mind files that are already there, so a test can prepare the directory or call it twice.
  // areaPages() is read after finish() and kept in the fixture because the list is gone when this
  // returns.
  std::vector<PageFailure> write(HtmlSiteOptions options, const HtmlPageFrame& frame = {},
                                 const std::vector<TestArea>& board = smallBoard()) {
    HtmlList list(pageInfo(), std::move(options));
    EXPECT_TRUE(list.open(dir / "files.html"));
    feed(list, board);
    std::vector<PageFailure> failed = list.finish(frame);
    areaPages = list.areaPages();
    return failed;
  }
  std::string read(const std::string& name) { return test::readFile(dir / name); }
  test::TempDir dir;
  bool areaPages = false;
};

TEST_F(HtmlSite, OnePageUpToTheLimitASiteAboveIt) {
  struct Case {
    std::uint64_t limit;
    bool always;
    std::vector<std::string> files;
  };
  // The index keeps the configured name, and the other files are named from its stem and the area
  // number, not the area's position. Three files at two per search part need two parts. The empty
  // area 2 gets no page.
  const std::vector<std::string> site = {"files-1.html", "files-7.html", "files-search-1.js",
                                         "files-search-2.js", "files.html"};
  // The limit itself still gives one page: 3 files with a limit of 3 stay together, and with a
  // limit of 2 they become a site. In the last case alwaysAreaPages wins over a limit that is far
  // from reached.
  const Case cases[] = {
      {3, false, {"files.html"}},  // the small board lists 3 files
      {2, false, site},
      {100, true, site},
  };
  for (const Case& c : cases) {
    // Each case has a directory of its own, as files left from the case before would show up in
    // the listing.
    test::TempDir fresh;
    HtmlSiteOptions options;
    options.onePageLimit = c.limit;
    options.alwaysAreaPages = c.always;
    options.filesPerSearchPart = 2;
    HtmlList list(pageInfo(), options);
    ASSERT_TRUE(list.open(fresh / "files.html"));
    feed(list, smallBoard());
    EXPECT_EQ(list.finish({}), std::vector<PageFailure>{});
    EXPECT_EQ(list.areaPages(), c.files.size() > 1) << c.limit;
    EXPECT_EQ(test::listDir(fresh.path()), c.files) << c.limit;
  }
}

TEST_F(HtmlSite, IndexAndAreaPages) {
  TopDownloadsTable top;
  top.offer("DOOM.ZIP      [40] Doom", 40);
  AreaStatsTable stats;
  stats.append({"Games", 2, 1});
  HtmlPageFrame frame;
  frame.header = std::vector<std::string>{"Welcome <b>"};
  frame.footer = std::vector<std::string>{"Bye"};
  frame.top = &top;
  frame.stats = &stats;
  HtmlSiteOptions options;
  options.alwaysAreaPages = true;
  // The number goes into the heading of the new files. Which files are new is decided by the mark
  // in each record: DOOM.ZIP is dated 15 days before the list date and is shown all the same.
  options.newFilesDays = 14;
  ASSERT_EQ(write(options, frame), std::vector<PageFailure>{});
  ASSERT_TRUE(areaPages);

  const std::string index = read("files.html");
  EXPECT_NE(index.find("<pre class=\"f\">Welcome &lt;b&gt;</pre>"), std::string::npos);
  EXPECT_NE(index.find("3 files in 2 areas"), std::string::npos);
  EXPECT_NE(index.find("<tr><td><a href=\"files-1.html\">Utilities &quot;DOS&quot; &amp; &lt;OS/2&gt;</a>"
                       "<td>UTILS&lt;&amp;&gt;<td class=\"n\">2<td class=\"n\">5.0 MB\n"),
            std::string::npos);
  EXPECT_NE(index.find("<tr><td><a href=\"files-7.html\">GAMES</a>"), std::string::npos);
  // The new files, under their area; their ids belong to the area pages.
  EXPECT_NE(index.find("<h2>New files</h2><p class=\"m\">Dated within the last 14 days</p>\n"
                       "<h3><a href=\"files-7.html\">GAMES</a></h3>"),
            std::string::npos);
  EXPECT_NE(index.find("<tr class=\"new\"><td>DOOM.ZIP\t<td>2 kB\t<td>2026-12-01 <span class=\"nw\">new</span>"),
            std::string::npos);
  EXPECT_EQ(index.find("BIG.ZIP"), std::string::npos);
  // No row on the index carries an id, since the same file has its id on the area page.
  EXPECT_EQ(index.find("id=\"f"), std::string::npos);
  EXPECT_NE(index.find("id=\"top\""), std::string::npos);
  EXPECT_NE(index.find("id=\"stats\""), std::string::npos);
  EXPECT_NE(index.find("<pre class=\"f\">Bye</pre>"), std::string::npos);
  // All three files fit into one search part at the default part size. The stem lets the script
  // build the names of the parts from their numbers.
  EXPECT_NE(index.find("heraldoParts=1,heraldoFiles=3,heraldoStem=\"files-search-\";"), std::string::npos);
  EXPECT_EQ(count(index, "<script>"), 1u);
  EXPECT_EQ(index.find("<section id=\"a1\""), std::string::npos);

  const std::string utils = read("files-1.html");
  EXPECT_NE(utils.find("<title>Utilities &quot;DOS&quot; &amp; &lt;OS/2&gt; &middot; Files of The &lt;Sample&gt; "
                       "Board ü</title>"),
            std::string::npos);
  EXPECT_NE(utils.find("<h1><a href=\"files.html\">The &lt;Sample&gt; Board ü</a></h1>"), std::string::npos);
  EXPECT_NE(utils.find("2 files &middot; 5.0 MB"), std::string::npos);
  EXPECT_NE(utils.find("<tr id=\"f1-a_26b_3c1_3e.exe\"><td>A&amp;B&lt;1&gt;.EXE\t"), std::string::npos);
  EXPECT_NE(utils.find("<tr id=\"f1-big.zip\"><td>BIG.ZIP\t"), std::string::npos);
  // An area page holds its own files only, and the header text of the frame stays on the index.
  EXPECT_EQ(utils.find("DOOM"), std::string::npos);
  EXPECT_EQ(utils.find("Welcome"), std::string::npos);
  EXPECT_EQ(utils.substr(utils.size() - 16), "</body>\n</html>\n");
  const std::string games = read("files-7.html");
  EXPECT_NE(games.find("<tr id=\"f7-doom.zip\" class=\"new\"><td>DOOM.ZIP\t"), std::string::npos);
  EXPECT_EQ(games.find("BIG.ZIP"), std::string::npos);
}

TEST_F(HtmlSite, SearchIndexInParts) {
  HtmlSiteOptions options;
  options.alwaysAreaPages = true;
  // Two files fill a part, so UTILS takes the first and GAMES the second. The number before each
  // string is 0 for both UTILS files and 1 for the GAMES file, although that is area 7.
  // Continuation lines are joined with spaces, and the tab inside one becomes a space too, because
  // tabs separate the fields. BIG.ZIP needs no row id, as lower case alone gives it.
  options.filesPerSearchPart = 2;
  ASSERT_EQ(write(options), std::vector<PageFailure>{});
  // Fields: shown name, description, new, and the row id when the name does
  // not give it.
  EXPECT_EQ(read("files-search-1.js"),
            "heraldoPart(1,[\n"
            "0,\"A&B<1>.EXE\\tArchiver <fast> & \\\"small\\\" it's second line ┌─┐ box │\\t\\ta_26b_3c1_3e.exe\",\n"
            "0,\"BIG.ZIP\\tBig über file\\t\",\n"
            "]);\n");
  EXPECT_EQ(read("files-search-2.js"), "heraldoPart(2,[\n1,\"DOOM.ZIP\\tDoom\\t1\",\n]);\n");
  EXPECT_NE(read("files.html").find("heraldoParts=2,"), std::string::npos);
}

// Hostile texts stay text in every new place: titles, headings, the index's
// script data, the search index.
TEST_F(HtmlSite, HostileTextsStayText) {
  // The text closes a script, opens another and brings an image. It is used as the area's
  // description, the file's description and a continuation line, so it reaches every place where a
  // page or the search index writes such text.
  const std::string evil = "</script><script>alert(1)</script><img src=x onerror=alert(2)>";
  std::vector<TestArea> board = {
      {area(3, "EV<IL", evil), {{"X.ZIP", 1, dosDate(2026, 12, 1), 1, evil, {evil}, "x.zip", true}}, 1}};
  HtmlSiteOptions options;
  options.alwaysAreaPages = true;
  options.downloadUrl = [](const AreaRecord&) -> std::optional<std::string> { return "https://x.org/a&b"; };
  ASSERT_EQ(write(options, {}, board), std::vector<PageFailure>{});
  for (const std::string name : {"files.html", "files-3.html"}) {
    const std::string page = read(name);
    EXPECT_EQ(page.find("<img"), std::string::npos) << name;
    EXPECT_EQ(page.find("<script>alert"), std::string::npos) << name;
    EXPECT_EQ(count(page, "</script>"), 1u) << name;
    EXPECT_EQ(page.find("EV<IL"), std::string::npos) << name;
  }
  EXPECT_NE(read("files.html").find("\"\\u003c/script>\\u003cscript>alert(1)"), std::string::npos);
  const std::string part = read("files-search-1.js");
  EXPECT_NE(part.find("\"x.zip\\t</script><script>alert(1)"), std::string::npos);  // a string, not markup
  // The two quotes are those around the single entry. A third would mean that some text had ended
  // the string early.
  EXPECT_EQ(count(part, "\""), 2u);
}

TEST_F(HtmlSite, DownloadLinksToTheNamesOnDisk) {
  HtmlSiteOptions options;
  options.alwaysAreaPages = true;
  // The first address has a query with an & in it. The name is added after a slash at the very
  // end, and the & becomes &amp; in the attribute, while the & in the file name is percent-encoded
  // instead. With a link, the row shows the name on disk.
  options.downloadUrl = [](const AreaRecord& a) -> std::optional<std::string> {
    if (a.areaNumber == 1) return "https://bbs.example.org/dl?u=1&v=2";
    return "https://bbs.example.org/games";
  };
  ASSERT_EQ(write(options), std::vector<PageFailure>{});
  const std::string utils = read("files-1.html");
  EXPECT_NE(utils.find("<tr id=\"f1-a_26b_3c1_3e.exe\"><td><a href=\"https://bbs.example.org/dl?u=1&amp;v=2/"
                       "a%26b%3C1%3E.exe\">a&amp;b&lt;1&gt;.exe</a>\t<td>1023 B"),
            std::string::npos);
  EXPECT_NE(utils.find("<a href=\"https://bbs.example.org/dl?u=1&amp;v=2/BIG.ZIP\">BIG.ZIP</a>"),
            std::string::npos);
  const std::string index = read("files.html");
  EXPECT_NE(index.find("<tr class=\"new\"><td><a href=\"https://bbs.example.org/games/Doom.zip\">Doom.zip</a>\t"),
            std::string::npos);
  // The search index shows the name on disk; the row id still comes from the listed name.
  EXPECT_NE(read("files-search-1.js").find("1,\"Doom.zip\\tDoom\\t1\",\n"), std::string::npos);
}

TEST_F(HtmlSite, EarlierSearchPartsBeyondTheNewOnesGo) {
  // The new site needs one search part. Clearing goes up from number 2 and ends at the first
  // number that is missing: 2 and 3 go, 4 does not exist, so 5 stays. The last two names do not
  // belong to the series at all, one having no number and the other another stem.
  for (const char* name : {"files-search-1.js", "files-search-2.js", "files-search-3.js", "files-search-5.js",
                           "files-search-x.js", "other-search-1.js"})
    test::writeFile(dir / name, "old");
  HtmlSiteOptions options;
  options.alwaysAreaPages = true;
  ASSERT_EQ(write(options), std::vector<PageFailure>{});
  // Parts 2 and 3 of the earlier run go; what is not in the run of its
  // numbers stays.
  EXPECT_EQ(test::listDir(dir.path()),
            (std::vector<std::string>{"files-1.html", "files-7.html", "files-search-1.js", "files-search-5.js",
                                      "files-search-x.js", "files.html", "other-search-1.js"}));
  // Back to one page: the parts go.
  ASSERT_EQ(write({}), std::vector<PageFailure>{});
  EXPECT_FALSE(areaPages);
  // With a single page no search part is needed, so number 1 goes as well. The area pages of the
  // run before are left where they are.
  EXPECT_EQ(test::listDir(dir.path()),
            (std::vector<std::string>{"files-1.html", "files-7.html", "files-search-5.js", "files-search-x.js",
                                      "files.html", "other-search-1.js"}));
}

// The index page shows a bounded number of new files and counts the rest.
TEST_F(HtmlSite, NewFilesOnTheIndexAreBounded) {
  std::vector<TestArea> board = {
      {area(1, "A", "A"),
       {{"ONE.ZIP", 1, dosDate(2026, 12, 1), 1, "One", {}, "", true},
        {"OLD.ZIP", 1, dosDate(2000, 1, 1), 1, "Old", {}},
        {"TWO.ZIP", 1, dosDate(2026, 12, 2), 1, "Two", {}, "", true},
        {"SIX.ZIP", 1, dosDate(2026, 12, 6), 1, "Six", {}, "", true}},
       4}};
  HtmlSiteOptions options;
  options.alwaysAreaPages = true;
  // Three files are new and one may be shown, so two are counted as the rest. The one shown is the
  // first in the order of the scan, not the latest: ONE.ZIP is the oldest of the three. OLD.ZIP is
  // in neither number.
  options.newFilesOnIndex = 1;
  ASSERT_EQ(write(options, {}, board), std::vector<PageFailure>{});
  const std::string index = read("files.html");
  EXPECT_NE(index.find("<td>ONE.ZIP\t"), std::string::npos);
  EXPECT_EQ(index.find("TWO.ZIP"), std::string::npos);
  EXPECT_NE(index.find("<p class=\"m\">And 2 more new files, marked on the area pages.</p>"), std::string::npos);
  EXPECT_EQ(count(read("files-1.html"), "<span class=\"nw\">new</span>"), 3u);
}

// A page that cannot be written is named; the others are written, and the
// earlier file of that name is left.
TEST_F(HtmlSite, PageThatCannotBeWrittenIsNamed) {
  // A directory that already has the page's name keeps the page for area 7 from being made, while
  // the rest of the site can still be written next to it.
  test::makeDirs(dir / "files-7.html");
  test::writeFile(dir / "files-1.html", "earlier");
  test::writeFile(dir / "plain", "a file");
  HtmlSiteOptions options;
  options.alwaysAreaPages = true;
  const std::vector<PageFailure> failed = write(options);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].path, dir / "files-7.html");
  EXPECT_NE(failed[0].openError, 0);  // it could not even be started
  EXPECT_NE(read("files-1.html"), "earlier");
  // The index links to the page of area 7 although that page failed, so the list of failures is
  // what tells the caller about the gap.
  EXPECT_NE(read("files.html").find("files-7.html"), std::string::npos);

  // When the index itself cannot be started, open() already says so and there is nothing to
  // finish; only pages other than that one are reported through the list of failures here.
  HtmlList below(pageInfo(), options);
  EXPECT_FALSE(below.open(dir / "plain/files.html"));
  EXPECT_EQ(read("plain"), "a file");
}

}  // namespace
}  // namespace heraldo
