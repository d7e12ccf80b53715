// heraldo filelist writing the web page and the JSON list on a small board:
// the same areas and files as the all-files list (nolist groups, CD-ROM
// areas, empty areas left out), escaping, code page 437, counters, and a
// lost web list reported without harm to the text lists.
#include <gtest/gtest.h>

#include "test_board.h"
#include "json_value.h"

namespace heraldo {
namespace {

// Runs `heraldo filelist` on a board of four areas and compares the parsed JSON list, the HTML
// page and the text lists with what FILES.BBS and the disk hold. SetUp lays out the areas and
// files before each test but writes no configuration, so a test first calls config() or
// board.config(), then runs the program, and only then reads the results through json() and
// page(). Both read the files afresh from the board's web directory, so they show the state after
// the latest run.
class WebFilelist : public ::testing::Test {
 protected:
  void SetUp() override {
    AreaRecord utils = test::boardArea("UTILS", 1, filesDir("utils"), 1);
    utils.description = "Utils & <tools> \"best\"";
    AreaRecord empty = test::boardArea("EMPTY", 2, filesDir("empty"), 1);
    AreaRecord secret = test::boardArea("SECRET", 3, filesDir("secret"), 2);
    AreaRecord cdrom = test::boardArea("CDROM", 4, filesDir("cdrom"), 1, 64, 1);
    board.sysfile({utils, empty, secret, cdrom});
    // 1023 and 2048 bytes stand on both sides of the page's change of unit: the first is shown as
    // "1023 B", the second as "2 kB". The name holds &, < and >, which need escaping both in the
    // text and in the row's id.
    file("utils/A&B<1>.ZIP", 1023, 1994, 4, 2);
    file("utils/PLAIN.TXT", 2048, 2001, 1, 5);
    // The bytes are code page 437: \x81 is ü and \xB3 is │. The literal is split after \x81
    // because the b and e of "ber" are hex digits and would otherwise be read as part of the
    // escape. The line starting with " | " continues the description of the file above it.
    test::writeFile(filesDir("utils") + "FILES.BBS",
                    "A&B<1>.ZIP [12] Tom & Jerry <b>x</b> \"q\" \x81" "ber\r\n"
                    " | second \xB3 line\r\n"
                    "PLAIN.TXT No counter here\r\n");
    test::writeFile(filesDir("empty") + "FILES.BBS", "");
    file("secret/SECRET.ZIP", 10, 2000, 1, 1);
    test::writeFile(filesDir("secret") + "FILES.BBS", "SECRET.ZIP [1] Hidden\r\n");
    file("cdrom/CD.ZIP", 10, 2000, 1, 1);
    test::writeFile(filesDir("cdrom") + "FILES.BBS", "CD.ZIP [ 2] From the disc\r\n");
    test::writeFile(board.dir / "allhead.txt", "\xC9\xCD\xBB Files of %D\r\n\xC8\xCD\xBC\r\n");
    test::makeDirs(board.dir / "web");
  }

  // `more` goes in before the first Subject, so its keywords stand outside any group. NoList comes
  // after Group 2 and so concerns that group, the one SECRET belongs to.
  void config(const std::string& more) {
    board.config("AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\nAllListHeader allhead.txt\n"
                 "HtmlListName web/files.html\nJsonListName web/files.json\n"
                 "Space 5\nMakeTopList\nMakeAreaStat\n" + more +
                 "Subject Listed\nGroup 1\nSubject Unlisted\nGroup 2\nNoList\n");
  }

  // The result ends in a slash, so callers append "FILES.BBS" to it directly.
  std::string filesDir(const std::string& name) { return board.dir / ("files/" + name + "/"); }
  // The date is set after the file is written, since writing it would set the time to now again.
  // The lists show this date, so fixed values make the expected rows exact.
  void file(const std::string& relative, std::size_t size, int year, int month, int day) {
    board.file(relative, size);
    test::setLocalMtime(board.dir / ("files/" + relative), year, month, day);
  }
  // Invalid JSON is reported with its offset and the next 40 characters. ASSERT_TRUE cannot be
  // used in a function that returns a value, so the test goes on with an empty value and its own
  // checks fail as well.
  test::JsonValue json() {
    const std::string text = test::readFile(board.dir / "web/files.json");
    std::size_t at = 0;
    auto doc = test::JsonParser::parse(text, &at);
    EXPECT_TRUE(doc) << "invalid JSON at " << at << ": " << text.substr(at, 40);
    return doc.value_or(test::JsonValue{});
  }
  std::string page() { return test::readFile(board.dir / "web/files.html"); }

  test::Board board;
};

// The tags come in the order of the document, so comparing the vector checks the order of the
// areas as well as their presence.
std::vector<std::string> tags(const test::JsonValue& doc) {
  std::vector<std::string> result;
  for (const auto& area : doc["areas"].items) result.push_back(area["tag"].text);
  return result;
}

TEST_F(WebFilelist, SameAreasAndFilesAsTheAllFilesList) {
  config("");
  test::RunResult r = board.run("filelist");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(test::listDir(board.dir / "web"), (std::vector<std::string>{"files.html", "files.json"}));

  test::JsonValue doc = json();
  EXPECT_EQ(doc["board"].text, "Test Board");
  // The date is YYYY-MM-DD. This stops the test when the length is wrong, because the substr calls
  // for the page header below would throw on a shorter text.
  ASSERT_EQ(doc["date"].text.size(), 10u);
  // No EMPTY (no files), no SECRET (nolist group), no CDROM (no CdFileList).
  ASSERT_EQ(tags(doc), std::vector<std::string>{"UTILS"});
  const auto& utils = doc["areas"][0];
  EXPECT_EQ(utils["number"].number, 1);
  EXPECT_EQ(utils["description"].text, "Utils & <tools> \"best\"");
  const auto& files = utils["files"].items;
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0]["name"].text, "A&B<1>.ZIP");
  EXPECT_EQ(files[0]["size"].number, 1023);
  EXPECT_EQ(files[0]["date"].text, "1994-04-02");
  EXPECT_EQ(files[0]["counter"].number, 12);
  ASSERT_EQ(files[0]["description"].items.size(), 2u);
  EXPECT_EQ(files[0]["description"][0].text, "Tom & Jerry <b>x</b> \"q\" über");
  // The marker " |" is taken off a continuation line but the blank after it stays, hence the
  // leading blank.
  EXPECT_EQ(files[0]["description"][1].text, " second │ line");
  EXPECT_EQ(files[1]["name"].text, "PLAIN.TXT");
  EXPECT_EQ(files[1]["date"].text, "2001-01-05");
  // A file without a counter gets null, not 0; in the page its cell is empty.
  EXPECT_TRUE(files[1]["counter"].isNull());
  EXPECT_EQ(files[1]["description"][0].text, "No counter here");

  const std::string html = page();
  // The row's id is made of the area number and the name in lower case, with special characters as
  // _ and their hex code: & becomes _26, < becomes _3c and > becomes _3e.
  EXPECT_NE(html.find("<tr id=\"f1-a_26b_3c1_3e.zip\"><td>A&amp;B&lt;1&gt;.ZIP\t<td>1023 B\t<td>1994-04-02\t<td>12\t<td>"
                      "Tom &amp; Jerry &lt;b&gt;x&lt;/b&gt; &quot;q&quot; über<br> second │ line\n"),
            std::string::npos);
  EXPECT_NE(html.find("<tr id=\"f1-plain.txt\"><td>PLAIN.TXT\t<td>2 kB\t<td>2001-01-05\t<td>\t<td>No counter here\n"), std::string::npos);
  EXPECT_NE(html.find("<h2>Utils &amp; &lt;tools&gt; &quot;best&quot;</h2>"), std::string::npos);
  // %D in the header file gives day-month-year, so the parts of the JSON date are turned round:
  // 2001-01-05 would read 05-01-2001. Taking the date from the same run keeps the test free of the
  // clock. The box characters arrive as UTF-8.
  EXPECT_NE(html.find("<pre class=\"f\">╔═╗ Files of " + doc["date"].text.substr(8, 2) + "-" +
                      doc["date"].text.substr(5, 2) + "-" + doc["date"].text.substr(0, 4) + "\n╚═╝</pre>"),
            std::string::npos);
  EXPECT_EQ(html.find("SECRET"), std::string::npos);
  EXPECT_EQ(html.find("CD.ZIP"), std::string::npos);
  // The total counts just the area that is shown, not EMPTY with its zero files.
  EXPECT_NE(html.find("2 files in 1 area"), std::string::npos);
  // The empty area has no section, but the statistics list it, as the text list does.
  EXPECT_NE(html.find("<tr><td>EMPTY area<td class=\"n\">0<td class=\"n\">0\n"), std::string::npos);
  EXPECT_EQ(html.find("<section id=\"a2\""), std::string::npos);
  // This cell keeps the look of a text list: the 10 characters of the name are followed by four
  // blanks, counted before & and < are escaped.
  EXPECT_NE(html.find("<td class=\"t\">A&amp;B&lt;1&gt;.ZIP    [12] Tom &amp; Jerry"), std::string::npos);
}

TEST_F(WebFilelist, CdFileListAndNoCounter) {
  // With CdFileList the CD-ROM area joins the list, while EMPTY and SECRET still stay out.
  config("CdFileList\nNoCounter\n");
  test::RunResult r = board.run("filelist");
  ASSERT_EQ(r.status, 0) << r.output;
  test::JsonValue doc = json();
  ASSERT_EQ(tags(doc), (std::vector<std::string>{"UTILS", "CDROM"}));
  const auto& first = doc["areas"][0]["files"][0];
  EXPECT_TRUE(first["counter"].isNull());
  // The counter field (Space 5) is dropped, as in the text list.
  EXPECT_EQ(first["description"][0].text, "Tom & Jerry <b>x</b> \"q\" über");
  // A counter padded with a blank, "[ 2]", is dropped in the same way as "[12]".
  EXPECT_EQ(doc["areas"][1]["files"][0]["description"][0].text, "From the disc");
  EXPECT_EQ(page().find("<th title=\"Downloads\">"), std::string::npos);
}

TEST_F(WebFilelist, LostWebListReportedTextListsWhole) {
  // A regular file where a directory is needed makes the page fail with "Not a directory",
  // whatever rights the user running the test has.
  test::writeFile(board.dir / "plain", "");
  // The old content is not JSON, so the tags read below prove that this list was replaced although
  // the page before it failed.
  test::writeFile(board.dir / "web/files.json", "earlier list");
  // Group 2 has no Subject here, and the check of the tags below shows that SECRET stays out
  // without NoList too.
  board.config("AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\n"
               "HtmlListName plain/files.html\nJsonListName web/files.json\n"
               "Subject Listed\nGroup 1\n");
  test::RunResult r = board.run("filelist");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("HtmlListFile plain/files.html couldn't be created (Not a directory).\n"), std::string::npos)
      << r.output;
  EXPECT_NE(test::readFile(board.dir / "ALLFILES.TXT").find("FileList by Heraldo/2"), std::string::npos);
  EXPECT_EQ(tags(json()), std::vector<std::string>{"UTILS"});
  EXPECT_EQ(test::listDir(board.dir / "web"), std::vector<std::string>{"files.json"});
}

}  // namespace
}  // namespace heraldo
