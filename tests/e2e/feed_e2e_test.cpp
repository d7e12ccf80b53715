// heraldo filelist writing the feed of new files on a small board: the
// entries are the files of the new-files list (listed groups only, new on
// the list date), newest first, cut at FeedLength, each with its area, its
// whole description, its date and its link; the ids stay from run to run
// and change with the file; a feed that cannot be written is told and the
// text lists are whole.
#include <gtest/gtest.h>

#include <set>

#include "platform/clock.h"
#include "test_board.h"
#include "weblist/feed_time.h"

namespace heraldo {
namespace {

constexpr char kNow[] = "2026-12-16 21:05:00";

struct Entry {
  std::string title, id, updated, link, content;
};

std::string element(const std::string& xml, const std::string& open, const std::string& close) {
  const std::size_t at = xml.find(open);
  if (at == std::string::npos) return "(none)";
  const std::size_t start = at + open.size();
  return xml.substr(start, xml.find(close, start) - start);
}

std::vector<Entry> entries(const std::string& feed) {
  std::vector<Entry> result;
  for (std::size_t at = feed.find("<entry>"); at != std::string::npos; at = feed.find("<entry>", at + 1)) {
    const std::string xml = feed.substr(at, feed.find("</entry>", at) - at);
    result.push_back({element(xml, "<title>", "</title>"), element(xml, "<id>", "</id>"),
                      element(xml, "<updated>", "</updated>"),
                      element(xml, "<link rel=\"alternate\" type=\"text/html\" href=\"", "\"/>"),
                      element(xml, "<content type=\"text\">", "</content>")});
  }
  return result;
}

// The file's day as the feed writes it: local midnight with the offset of
// that day.
std::string midnight(int year, int month, int day) {
  const LocalDateTime at{year, month, day, 0, 0, 0};
  return rfc3339(at, utcOffsetMinutes(at));
}

class FeedFilelist : public ::testing::Test {
 protected:
  void SetUp() override {
    AreaRecord utils = test::boardArea("UTILS", 1, filesDir("utils"), 1);
    utils.description = "Utilities & <tools>";
    AreaRecord games = test::boardArea("GAMES", 12, filesDir("games"), 1);
    games.description = "";
    AreaRecord secret = test::boardArea("SECRET", 3, filesDir("secret"), 2);
    board.sysfile({utils, games, secret});
    file("utils/NEW1.ZIP", 1023, 2026, 12, 10);
    file("utils/OLD.ZIP", 10, 2026, 11, 15);     // 31 days before the list date: not new
    file("utils/EDGE.ZIP", 10, 2026, 11, 16);    // 30 days: new
    file("utils/SAME.ZIP", 2048, 2026, 12, 10);  // the same day as NEW1.ZIP, listed after it
    file("utils/NODESC.ZIP", 10, 2026, 12, 16);  // not in FILES.BBS: not listed
    test::writeFile(filesDir("utils") + "FILES.BBS",
                    "NEW1.ZIP [12] First <new> & \"fine\" \x81" "ber\r\n"
                    " | second \xB3 line\r\n"
                    " | third ]]> line\r\n"
                    "OLD.ZIP [ 1] Old\r\n"
                    "EDGE.ZIP [ 0] At the edge\r\n"
                    "SAME.ZIP [ 3] Same day\r\n");
    file("games/NEWEST.ZIP", 300, 2026, 12, 15);
    test::writeFile(filesDir("games") + "FILES.BBS", "NEWEST.ZIP [ 7] Newest game\r\n");
    file("secret/S.ZIP", 10, 2026, 12, 16);
    test::writeFile(filesDir("secret") + "FILES.BBS", "S.ZIP [ 1] Hidden\r\n");
    test::makeDirs(board.dir / "web");
  }

  void config(const std::string& more) {
    board.config("AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\nSpace 5\n" + more +
                 "Subject Listed\nGroup 1\nSubject Unlisted\nGroup 2\nNoList\n");
  }

  test::RunResult run() {
    test::RunOptions options;
    options.cwd = board.dir.path();
    options.env["HERALDO_FIXED_NOW"] = kNow;
    return test::runProgram(test::heraldoExe(), {"filelist"}, options);
  }

  std::string filesDir(const std::string& name) { return board.dir / ("files/" + name + "/"); }
  void file(const std::string& relative, std::size_t size, int year, int month, int day) {
    board.file(relative, size);
    test::setLocalMtime(board.dir / ("files/" + relative), year, month, day);
  }
  std::string feed() { return test::readFile(board.dir / "web/new.xml"); }

  test::Board board;
};

// The feed alone (no web page, no JSON list) holds the new-files list's
// files, entry by entry.
TEST_F(FeedFilelist, TheNewFilesListsFilesEntryByEntry) {
  config("FeedName web/new.xml\n");
  test::RunResult r = run();
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(test::listDir(board.dir / "web"), std::vector<std::string>{"new.xml"});
  const std::string xml = feed();
  EXPECT_EQ(element(xml, "<title>", "</title>"), "Test Board");
  EXPECT_EQ(element(xml, "<author>", "</author>"), "<name>Joe Sysop</name>\n");
  EXPECT_EQ(element(xml, "<updated>", "</updated>"),
            rfc3339(LocalDateTime{2026, 12, 16, 21, 5, 0}, utcOffsetMinutes({2026, 12, 16, 21, 5, 0})));
  EXPECT_EQ(xml.find("<link"), std::string::npos);

  const std::vector<Entry> got = entries(xml);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"NEWEST.ZIP in GAMES", midnight(2026, 12, 15)},
      {"NEW1.ZIP in Utilities &amp; &lt;tools&gt;", midnight(2026, 12, 10)},
      {"SAME.ZIP in Utilities &amp; &lt;tools&gt;", midnight(2026, 12, 10)},
      {"EDGE.ZIP in Utilities &amp; &lt;tools&gt;", midnight(2026, 11, 16)},
  };
  ASSERT_EQ(got.size(), expected.size()) << xml;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(got[i].title, expected[i].first) << i;
    EXPECT_EQ(got[i].updated, expected[i].second) << i;
    EXPECT_EQ(got[i].link, "(none)") << i;
    // Every entry of the feed is an entry of the new-files list.
    const std::string name = got[i].title.substr(0, got[i].title.find(' '));
    EXPECT_NE(test::readFile(board.dir / "NEWFILES.TXT").find("\n" + name + " "), std::string::npos) << name;
  }
  for (const char* absent : {"OLD.ZIP", "NODESC.ZIP", "S.ZIP"}) EXPECT_EQ(xml.find(absent), std::string::npos);
  // The whole description without its counter, continuation lines after it.
  EXPECT_EQ(got[1].content, "First &lt;new&gt; &amp; &quot;fine&quot; \xC3\xBC" "ber\n second \xE2\x94\x82 line\n third ]]&gt; line");
  EXPECT_EQ(got[0].content, "Newest game");
  std::set<std::string> ids;
  for (const Entry& e : got) ids.insert(e.id);
  EXPECT_EQ(ids.size(), got.size());
}

TEST_F(FeedFilelist, FeedLengthAndLinksToTheWebPage) {
  config("FeedName web/new.xml\nFeedLength 2\nHtmlListName web/Files List.html\n"
         "WebBaseUrl https://bbs.example.org/files/\n");
  test::RunResult r = run();
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<Entry> got = entries(feed());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].link, "https://bbs.example.org/files/Files%20List.html#f12-newest.zip");
  EXPECT_EQ(got[1].link, "https://bbs.example.org/files/Files%20List.html#f1-new1.zip");
  EXPECT_NE(feed().find("<link rel=\"self\" type=\"application/atom+xml\" href=\"https://bbs.example.org/files/new.xml\"/>"),
            std::string::npos);
}

// The same board gives the same feed; a replaced file gets a new id, the
// others keep theirs.
TEST_F(FeedFilelist, IdsStayFromRunToRunAndChangeWithTheFile) {
  config("FeedName web/new.xml\n");
  ASSERT_EQ(run().status, 0);
  const std::string first = feed();
  ASSERT_EQ(run().status, 0);
  EXPECT_EQ(feed(), first);

  file("utils/NEW1.ZIP", 1024, 2026, 12, 10);
  ASSERT_EQ(run().status, 0);
  const std::vector<Entry> before = entries(first), after = entries(feed());
  ASSERT_EQ(before.size(), 4u);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].title, before[i].title);
    if (after[i].title.starts_with("NEW1.ZIP")) EXPECT_NE(after[i].id, before[i].id);
    else EXPECT_EQ(after[i].id, before[i].id) << after[i].title;
  }
}

TEST_F(FeedFilelist, LostFeedReportedTextListsWhole) {
  test::writeFile(board.dir / "plain", "");
  test::writeFile(board.dir / "web/new.xml", "earlier feed");
  config("FeedName plain/new.xml\nJsonListName web/files.json\n");
  test::RunResult r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("FeedFile plain/new.xml couldn't be created (Not a directory).\n"), std::string::npos)
      << r.output;
  EXPECT_NE(test::readFile(board.dir / "ALLFILES.TXT").find("FileList by Heraldo/2"), std::string::npos);
  EXPECT_NE(test::readFile(board.dir / "NEWFILES.TXT").find("NEWEST.ZIP"), std::string::npos);
  EXPECT_NE(test::readFile(board.dir / "web/files.json").find("NEWEST.ZIP"), std::string::npos);
  EXPECT_EQ(test::readFile(board.dir / "web/new.xml"), "earlier feed");
  EXPECT_EQ(test::readFile(board.dir / "plain"), "");
}

}  // namespace
}  // namespace heraldo
