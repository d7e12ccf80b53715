// The feed of new files fed through the scan's sink: which files, in which
// order, how many, their ids, the links, and board texts that try to break
// the XML.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "test_support.h"
#include "weblist/web_test_records.h"
#include "scan/day_number.h"
#include "weblist/feed_list.h"
#include "weblist/feed_time.h"

namespace heraldo {
namespace {

using test::area;
using test::dosDate;

struct TestFile {
  std::string name;
  std::uint16_t date;
  std::string description = "Some file";
  std::vector<std::string_view> continuation = {};
  std::uint32_t size = 1000;
};

struct TestArea {
  AreaRecord record;
  std::vector<TestFile> files;
};

// Feeds the board as the scan does, which marks the files of the last 30
// days before the list date of feedInfo() as new.
void feed(ListedFileSink& sink, const std::vector<TestArea>& board) {
  const int listDay = dayNumber(2026, 12, 16);
  for (const TestArea& a : board) {
    sink.beginArea(a.record);
    for (const TestFile& f : a.files)
      sink.file(ListedFile{f.name, f.size, f.date, std::nullopt, f.description, f.continuation, f.name,
                           isRecent(listDay, dayNumberOfDosDate(f.date), 30)});
    sink.endArea(static_cast<std::uint32_t>(a.files.size()), 0);
  }
}

// The list date is 16-12-2026; with NewFilesDays 30 a file of 16-11-2026
// is new, one of 15-11-2026 is not.
FeedInfo feedInfo(const std::string& webBaseUrl = "") {
  FeedInfo info;
  info.board = "The <Sample> Board \x81";
  info.sysop = "Joe \"Sysop\" & Co";
  info.address = {2, 245, 100};
  info.date = LocalDateTime{2026, 12, 16, 21, 5, 0};
  info.webBaseUrl = webBaseUrl;
  info.feedFileName = "new.xml";
  info.indexPageName = "files.html";
  // A zone whose offset differs on the first of the month, to show whose
  // offset each time takes.
  info.utcOffset = [](const LocalDateTime& at) { return at.day == 1 ? 120 : 60; };
  return info;
}

struct Entry {
  std::string title, id, updated, link, content;
};

std::string element(const std::string& xml, const std::string& name) {
  const std::size_t open = xml.find("<" + name + ">");
  if (open == std::string::npos) return "(none)";
  const std::size_t start = open + name.size() + 2;
  const std::string closing = "</" + name.substr(0, name.find(' ')) + ">";
  return xml.substr(start, xml.find(closing, start) - start);
}

std::string linkOf(const std::string& xml) {
  std::smatch m;
  if (!std::regex_search(xml, m, std::regex("<link rel=\"alternate\" type=\"text/html\" href=\"([^\"]*)\"/>")))
    return "(none)";
  return m[1];
}

std::vector<Entry> entries(const std::string& feed) {
  std::vector<Entry> result;
  for (std::size_t at = feed.find("<entry>"); at != std::string::npos; at = feed.find("<entry>", at + 1)) {
    const std::string xml = feed.substr(at, feed.find("</entry>", at) - at);
    result.push_back({element(xml, "title"), element(xml, "id"), element(xml, "updated"), linkOf(xml),
                      element(xml, "content type=\"text\"")});
  }
  return result;
}

std::vector<std::string> titles(const std::string& feed) {
  std::vector<std::string> result;
  for (const Entry& e : entries(feed)) result.push_back(e.title);
  return result;
}

// What XML 1.0 demands of the text: no control character but tab and line
// feed, '<' only in the feed's own tags, '&' only in the entities it writes.
void expectWellFormedText(const std::string& feed) {
  for (unsigned char c : feed) EXPECT_TRUE(c >= 0x20 || c == '\n' || c == '\t') << "byte " << int(c);
  const std::regex tag("<(/?(feed|title|id|updated|author|name|generator|entry|content|link)[ >/]|\\?xml )");
  for (std::size_t at = feed.find('<'); at != std::string::npos; at = feed.find('<', at + 1))
    EXPECT_TRUE(std::regex_search(feed.substr(at, 12), tag, std::regex_constants::match_continuous))
        << feed.substr(at, 30);
  const std::regex entity("&(amp|lt|gt|quot|#39);");
  for (std::size_t at = feed.find('&'); at != std::string::npos; at = feed.find('&', at + 1))
    EXPECT_TRUE(std::regex_search(feed.substr(at, 6), entity, std::regex_constants::match_continuous))
        << feed.substr(at, 30);
  EXPECT_EQ(feed.find("]]>"), std::string::npos);
}

class Feed : public ::testing::Test {
 protected:
  std::string write(const std::vector<TestArea>& board, std::size_t length = 100,
                    const FeedInfo& info = feedInfo()) {
    const bool earlier = test::exists(dir / "new.xml");
    const std::string before = earlier ? test::readFile(dir / "new.xml") : "";
    FeedList list(info, length);
    EXPECT_TRUE(list.open(dir / "new.xml"));
    feed(list, board);
    EXPECT_EQ(test::exists(dir / "new.xml"), earlier);
    if (earlier) {
      EXPECT_EQ(test::readFile(dir / "new.xml"), before);
    }
    EXPECT_TRUE(list.finish(false));
    EXPECT_EQ(test::listDir(dir.path()), std::vector<std::string>{"new.xml"});
    return test::readFile(dir / "new.xml");
  }
  test::TempDir dir;
};

// Only the files of the new-files list, the newest first; files of one day
// in list order, across areas.
TEST_F(Feed, NewFilesNewestFirstTiesInListOrder) {
  const std::vector<TestArea> board = {
      {area(1, "UTILS", "Utilities"),
       {{"OLD.ZIP", dosDate(2026, 11, 15)},
        {"EDGE.ZIP", dosDate(2026, 11, 16)},
        {"B.ZIP", dosDate(2026, 12, 10)},
        {"A.ZIP", dosDate(2026, 12, 10)},
        {"NEWEST.ZIP", dosDate(2026, 12, 16)},
        {"ANCIENT.ZIP", dosDate(1994, 4, 2)}}},
      {area(2, "GAMES", "   "),
       {{"C.ZIP", dosDate(2026, 12, 10)}, {"FUTURE.ZIP", dosDate(2027, 1, 3)}, {"MID.ZIP", dosDate(2026, 12, 1)}}},
  };
  EXPECT_EQ(titles(write(board)),
            (std::vector<std::string>{"FUTURE.ZIP in GAMES", "NEWEST.ZIP in Utilities", "B.ZIP in Utilities",
                                      "A.ZIP in Utilities", "C.ZIP in GAMES", "MID.ZIP in GAMES",
                                      "EDGE.ZIP in Utilities"}));
}

// At most FeedLength entries: the newest, whatever order they came in.
TEST_F(Feed, FeedLengthKeepsTheNewest) {
  std::vector<TestArea> board = {{area(1, "UTILS", "Utilities"), {}}};
  const int days[] = {3, 9, 1, 9, 12, 7, 12, 2, 9, 5};
  for (int i = 0; i < 10; ++i)
    board[0].files.push_back({"F" + std::to_string(i) + ".ZIP", dosDate(2026, 12, days[i])});
  struct Case {
    std::size_t length;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {1, {"F4.ZIP in Utilities"}},
      {4, {"F4.ZIP in Utilities", "F6.ZIP in Utilities", "F1.ZIP in Utilities", "F3.ZIP in Utilities"}},
      {5, {"F4.ZIP in Utilities", "F6.ZIP in Utilities", "F1.ZIP in Utilities", "F3.ZIP in Utilities",
           "F8.ZIP in Utilities"}},
  };
  for (const Case& c : cases) EXPECT_EQ(titles(write(board, c.length)), c.names) << c.length;
  EXPECT_EQ(entries(write(board, 100)).size(), 10u);
}

// An area in two listed groups shows its files twice; the feed holds each
// once, also when the second showing would have fitted.
TEST_F(Feed, AFileShownTwiceIsOneEntry) {
  const TestArea utils{area(1, "UTILS", "Utilities"),
                       {{"A.ZIP", dosDate(2026, 12, 10)}, {"B.ZIP", dosDate(2026, 12, 11)}}};
  const TestArea games{area(2, "GAMES", "Games"), {{"C.ZIP", dosDate(2026, 12, 1)}}};
  EXPECT_EQ(titles(write({utils, games, utils})),
            (std::vector<std::string>{"B.ZIP in Utilities", "A.ZIP in Utilities", "C.ZIP in Games"}));
  EXPECT_EQ(titles(write({utils, games, utils}, 2)),
            (std::vector<std::string>{"B.ZIP in Utilities", "A.ZIP in Utilities"}));
}

// An entry keeps its id in every run and wherever the site moves; a file
// replaced by another of the same name is a new entry.
TEST_F(Feed, IdsStableAcrossRunsAndSitesNewForAReplacedFile) {
  const TestArea first{area(1, "UTILS", "Utilities"),
                       {{"A.ZIP", dosDate(2026, 12, 10)}, {"B.ZIP", dosDate(2026, 12, 11)}}};
  const TestArea moved{area(1, "UTILS", "Renamed area"),
                       {{"A.ZIP", dosDate(2026, 12, 10), "New words"}, {"B.ZIP", dosDate(2026, 12, 11)}}};
  const TestArea replaced{area(1, "UTILS", "Utilities"),
                          {{"A.ZIP", dosDate(2026, 12, 12)}, {"B.ZIP", dosDate(2026, 12, 11), "x", {}, 2000}}};
  const std::string one = write({first});
  const std::string again = write({first}, 100, feedInfo("https://bbs.example.org"));
  const std::string other = write({moved});
  const std::string newer = write({replaced});
  ASSERT_EQ(entries(one).size(), 2u);
  EXPECT_EQ(element(one, "id"), element(again, "id"));
  EXPECT_EQ(entries(one)[0].id, entries(again)[0].id);
  EXPECT_EQ(entries(one)[1].id, entries(again)[1].id);
  // The description and the area's name are not part of the file's id.
  EXPECT_EQ(entries(one)[0].id, entries(other)[0].id);
  EXPECT_EQ(entries(one)[1].id, entries(other)[1].id);
  // A new date, a new size: new entries.
  for (const Entry& e : entries(newer)) {
    EXPECT_NE(e.id, entries(one)[0].id);
    EXPECT_NE(e.id, entries(one)[1].id);
  }
  EXPECT_TRUE(std::regex_match(entries(one)[0].id, std::regex("urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
}

// The feed's frame, and no links at all without WebBaseUrl.
TEST_F(Feed, FrameWithoutLinks) {
  const std::string xml = write({{area(1, "UTILS", "Utilities"), {{"A.ZIP", dosDate(2026, 12, 1)}}}}, 100);
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">\n"));
  EXPECT_TRUE(xml.ends_with("</entry>\n</feed>\n"));
  EXPECT_EQ(element(xml, "title"), "The &lt;Sample&gt; Board \xC3\xBC");
  EXPECT_EQ(element(xml, "updated"), "2026-12-16T21:05:00+01:00");
  EXPECT_EQ(element(xml, "author"), "<name>Joe &quot;Sysop&quot; &amp; Co</name>\n");
  EXPECT_NE(xml.find("<generator version=\"0.28b\">heraldo</generator>\n"), std::string::npos);
  EXPECT_EQ(xml.find("<link"), std::string::npos);
  EXPECT_EQ(xml.find("href"), std::string::npos);
  // The offset of the file's day, not of the list date.
  EXPECT_EQ(entries(xml)[0].updated, "2026-12-01T00:00:00+02:00");
}

TEST_F(Feed, LinksToTheSiteWithWebBaseUrl) {
  FeedInfo info = feedInfo("https://bbs.example.org/files&more");
  info.indexPageName = "Files List.html";
  const std::vector<TestArea> board = {{area(12, "UTILS", "Utilities"), {{"A&B 1.ZIP", dosDate(2026, 12, 1)}}}};
  const std::string xml = write(board, 100, info);
  EXPECT_NE(xml.find("<link rel=\"self\" type=\"application/atom+xml\" "
                     "href=\"https://bbs.example.org/files&amp;more/new.xml\"/>\n"
                     "<link rel=\"alternate\" type=\"text/html\" "
                     "href=\"https://bbs.example.org/files&amp;more/Files%20List.html\"/>\n<entry>"),
            std::string::npos)
      << xml;
  EXPECT_EQ(entries(xml)[0].link, "https://bbs.example.org/files&amp;more/Files%20List.html#f12-a_26b_201.zip");

  // A site of area pages: each entry links to its area's page.
  FeedList list(info, 100);
  ASSERT_TRUE(list.open(dir / "new.xml"));
  feed(list, board);
  ASSERT_TRUE(list.finish(true));
  EXPECT_EQ(entries(test::readFile(dir / "new.xml"))[0].link,
            "https://bbs.example.org/files&amp;more/Files%20List-12.html#f12-a_26b_201.zip");

  // Without a web page, the feed links to the site and its entries to nothing.
  info.indexPageName.clear();
  const std::string bare = write(board, 100, info);
  EXPECT_NE(bare.find("<link rel=\"alternate\" type=\"text/html\" href=\"https://bbs.example.org/files&amp;more/\"/>"),
            std::string::npos);
  EXPECT_EQ(entries(bare)[0].link, "(none)");
}

// Board texts stay text: markup, entities, CDATA ends and every control
// byte are escaped or shown as the PC shows them; code page 437 becomes
// UTF-8; continuation lines follow the description, one a line.
TEST_F(Feed, HostileTextsStayText) {
  std::string controls;
  for (char c = 1; c < 0x20; ++c) controls += c;
  const std::string description = "<script>alert(1)</script> & &amp; ]]> \"q\" 'a' " + controls + "\x7F\x81" "ber";
  const std::vector<TestArea> board = {
      {area(1, "UT]]>", "<b>Utils</b> & ]]>\x01\x1B"),
       {{"A<&>.ZIP", dosDate(2026, 12, 1), description, {"second \xB3 line", "]]>&#0;\x0C"}}}},
  };
  const std::string xml = write(board, 100, feedInfo("https://bbs.example.org"));
  expectWellFormedText(xml);
  const Entry e = entries(xml)[0];
  EXPECT_EQ(e.title, "A&lt;&amp;&gt;.ZIP in &lt;b&gt;Utils&lt;/b&gt; &amp; ]]&gt;\xE2\x98\xBA\xE2\x86\x90");
  EXPECT_TRUE(e.content.starts_with("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &amp;amp; ]]&gt; &quot;q&quot; &#39;a&#39; "
                                    "\xE2\x98\xBA\xE2\x98\xBB"))
      << e.content;
  EXPECT_TRUE(e.content.ends_with("\xE2\x8C\x82\xC3\xBC" "ber\nsecond \xE2\x94\x82 line\n]]&gt;&amp;#0;\xE2\x99\x80"))
      << e.content;
  // The tab stays a tab, the only control character XML needs no help with.
  EXPECT_NE(e.content.find("\xE2\x97\x98\t\xE2\x97\x99") , std::string::npos) << e.content;
}

TEST(FeedListFile, UnwritablePlaceKeepsEverythingAsItWas) {
  test::TempDir dir;
  test::writeFile(dir / "plain", "a file, not a directory");
  FeedList list(feedInfo(), 100);
  EXPECT_FALSE(list.open(dir / "plain/new.xml"));
  EXPECT_NE(list.error(), 0);
  EXPECT_EQ(test::readFile(dir / "plain"), "a file, not a directory");
}

TEST(FeedTime, Rfc3339WithTheLocalOffset) {
  const LocalDateTime at{2026, 1, 2, 3, 4, 5};
  EXPECT_EQ(rfc3339(at, 0), "2026-01-02T03:04:05Z");
  EXPECT_EQ(rfc3339(at, 60), "2026-01-02T03:04:05+01:00");
  EXPECT_EQ(rfc3339(at, 330), "2026-01-02T03:04:05+05:30");
  EXPECT_EQ(rfc3339(at, -570), "2026-01-02T03:04:05-09:30");
  const LocalDateTime day = dosDateMidnight(dosDate(2107, 12, 31));
  EXPECT_EQ(rfc3339(day, -300), "2107-12-31T00:00:00-05:00");
}

}  // namespace
}  // namespace heraldo
