// heraldo filelist writing the web list as a site (HtmlAreaPages) with
// download links: every link of the pages and of the JSON list names a file
// that is on the board under exactly that name, letter case included.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "json_value.h"
#include "test_board.h"

namespace heraldo {
namespace {

// Builds a board whose file names differ in letter case between the disk and FILES.BBS, runs
// `heraldo filelist`, and follows the links back to the disk. SetUp writes the files and a
// configuration with two addresses, one for the whole board and one for the games area. A link
// found in a page is HTML-decoded, then fileOf() picks the directory by its address and
// percent-decodes the rest, giving a path that must exist. The later tests take the addresses away
// or block one page.
constexpr const char* kBase = "https://bbs.example.org/files";
constexpr const char* kCdBase = "http://cd.example.org/disc";

// Makes a single pass, so a decoded % is not decoded again: "100%25.arj" gives "100%.arj". A %
// with fewer than two characters after it is copied as it stands.
std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() + 0) {
      // For "%26" the digits are read as hex, 38, which is &. The index then skips both digits,
      // and the loop steps past the last one.
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Undoes just &amp;, the one entity the links of this board could need. Each replacement shortens
// the text by four characters, so the loop ends.
std::string htmlDecoded(std::string text) {
  for (std::size_t at; (at = text.find("&amp;")) != std::string::npos;) text.replace(at, 5, "&");
  return text;
}

class WebSite : public ::testing::Test {
 protected:
  void SetUp() override {
    AreaRecord utils = test::boardArea("UTILS", 1, board.dir / "files/Utils/", 1);
    AreaRecord games = test::boardArea("GAMES", 2, board.dir / "files/games/", 1);
    board.sysfile({utils, games});
    // The names on disk are in mixed case, and & and % have a meaning of their own in HTML or in a
    // URL, so a link that is built from the list's spelling or left unencoded would miss its file.
    board.file("Utils/Tom&Jerry.Zip", 1000);
    board.file("Utils/read me.txt", 10);  // not in FILES.BBS (a blank cannot be): not listed
    board.file("Utils/PLAIN.ZIP", 2000);
    board.file("Utils/100%.arj", 3000);
    // The spelling differs from the disk on purpose: TOM&JERRY.ZIP is Tom&Jerry.Zip there,
    // plain.zip is PLAIN.ZIP and 100%.ARJ is 100%.arj.
    test::writeFile(board.dir / "files/Utils/FILES.BBS",
                    "TOM&JERRY.ZIP [3] Cartoon <b>\r\nplain.zip Plain\r\n100%.ARJ Full\r\n");
    board.file("games/doom.zip", 4000);
    test::writeFile(board.dir / "files/games/FILES.BBS", "DOOM.ZIP [9] Doom\r\n");
    test::makeDirs(board.dir / "web");
    // WebBaseUrl ends in a slash here, yet the links must have a single one before the area's
    // directory. WebAreaUrl names the games directory in capitals although it is files/games on
    // disk, and must still apply to that area.
    board.config("AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\n"
                 "HtmlListName web/files.html\nJsonListName web/files.json\nHtmlAreaPages\n"
                 "WebBaseUrl " + std::string(kBase) + "/\n"
                 "WebAreaUrl " + board.dir / "FILES/GAMES" + " " + kCdBase + "\n"
                 "Space 5\nSubject Listed\nGroup 1\n");
  }

  // The file a download link names on the board, or "" for a link elsewhere.
  std::string fileOf(const std::string& url) {
    // The slash is part of what is compared, so an address that merely starts with the same
    // letters does not match. The second address stands for files/games itself, so the directory
    // is not repeated in its links.
    const std::string base = std::string(kBase) + "/", cd = std::string(kCdBase) + "/";
    if (url.rfind(base, 0) == 0) return board.dir / ("files/" + percentDecoded(url.substr(base.size())));
    if (url.rfind(cd, 0) == 0) return board.dir / ("files/games/" + percentDecoded(url.substr(cd.size())));
    return "";
  }

  test::Board board;
};

TEST_F(WebSite, EveryLinkNamesAFileOnTheBoard) {
  test::RunResult r = board.run("filelist");
  ASSERT_EQ(r.status, 0) << r.output;
  // With HtmlAreaPages there is a page for each area, named by the area's number, beside the main
  // page and the search script. The whole directory is compared, so a leftover file would fail the
  // test.
  EXPECT_EQ(test::listDir(board.dir / "web"),
            (std::vector<std::string>{"files-1.html", "files-2.html", "files-search-1.js", "files.html",
                                      "files.json"}));

  std::set<std::string> linked;
  // Matches absolute addresses only; relative links between the pages are passed over.
  const std::regex href("href=\"(http[^\"]*)\"");
  for (const char* page : {"web/files.html", "web/files-1.html", "web/files-2.html"}) {
    // The regex iterators point into this string, so it has to be a named variable that lives as
    // long as the loop.
    const std::string text = test::readFile(board.dir / page);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), href); m != std::sregex_iterator(); ++m) {
      const std::string url = htmlDecoded((*m)[1].str());
      const std::string path = fileOf(url);
      ASSERT_NE(path, "") << url;
      // This tells a wrong letter case from a right one only where the file system does so too.
      EXPECT_TRUE(test::exists(path)) << url << " names " << path;
      // The board's own directory is cut off, leaving a path such as /files/games/doom.zip that
      // can be compared exactly. The set merges a file linked from more than one page.
      linked.insert(path.substr(board.dir.path().size()));
    }
  }
  // Shows that no listed file lacks a link, which the loop above cannot tell, and that "read
  // me.txt" has none.
  EXPECT_EQ(linked, (std::set<std::string>{"/files/Utils/100%.arj", "/files/Utils/PLAIN.ZIP",
                                           "/files/Utils/Tom&Jerry.Zip", "/files/games/doom.zip"}));
  const std::string utils = test::readFile(board.dir / "web/files-1.html");
  // In the address & is percent-encoded as %26, in the visible name it is &amp;. Both take the
  // spelling of the disk, not that of FILES.BBS.
  EXPECT_NE(utils.find("<a href=\"https://bbs.example.org/files/Utils/Tom%26Jerry.Zip\">Tom&amp;Jerry.Zip</a>"),
            std::string::npos);
  // Files of today are new.
  EXPECT_NE(utils.find("<tr id=\"f1-tom_26jerry.zip\" class=\"new\"><td><a "), std::string::npos);

  const std::string json = test::readFile(board.dir / "web/files.json");
  auto doc = test::JsonParser::parse(json);
  ASSERT_TRUE(doc);
  std::size_t files = 0;
  for (const auto& area : (*doc)["areas"].items) {
    for (const auto& file : area["files"].items) {
      ++files;
      EXPECT_TRUE(test::exists(fileOf(file["url"].text))) << file["url"].text;
      const std::string path = fileOf(file["url"].text);
      // "file" carries the name as it is on disk, so it must equal the last part of the decoded
      // link.
      EXPECT_EQ(path.substr(path.rfind('/') + 1), file["file"].text);
    }
  }
  // Without this count the loops would pass on an empty list.
  EXPECT_EQ(files, 4u);
}

// Without WebBaseUrl and WebAreaUrl the names are no links, and the upper
// case names of the list are shown.
TEST_F(WebSite, NoAddressNoLinks) {
  // Takes the place of SetUp's configuration. HtmlAreaPages is gone as well, so a single page is
  // expected, with no area pages and no search script.
  board.config("AllListName ALLFILES.TXT\nNewListName NEWFILES.TXT\n"
               "HtmlListName web/files.html\nJsonListName web/files.json\n"
               "Subject Listed\nGroup 1\n");
  test::RunResult r = board.run("filelist");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string page = test::readFile(board.dir / "web/files.html");
  EXPECT_EQ(page.find("<a href=\"http"), std::string::npos);
  // The row's id is the same as with links, since it is built from the lower case name; just the
  // shown name changes.
  EXPECT_NE(page.find("<tr id=\"f1-tom_26jerry.zip\" class=\"new\"><td>TOM&amp;JERRY.ZIP\t"), std::string::npos);
  EXPECT_EQ(test::listDir(board.dir / "web"), (std::vector<std::string>{"files.html", "files.json"}));
  auto doc = test::JsonParser::parse(test::readFile(board.dir / "web/files.json"));
  ASSERT_TRUE(doc);
  for (const auto& file : (*doc)["areas"][0]["files"].items) {
    if (file["name"].text == "TOM&JERRY.ZIP") {
      // "name" keeps the spelling of the list while "file" gives that of the disk, with or without
      // an address.
      EXPECT_EQ(file["file"].text, "Tom&Jerry.Zip");
    }
    EXPECT_TRUE(file["url"].isNull());
  }
}

// An area page that cannot be written is reported, the run ends with 1,
// and the text lists and the other pages are written.
TEST_F(WebSite, LostAreaPageReported) {
  // A directory under the page's name stands in the way of the second area's page, so that page
  // alone fails, whatever rights the user has.
  test::makeDirs(board.dir / "web/files-2.html");
  test::RunResult r = board.run("filelist");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("web/files-2.html is a directory, not a regular file."), std::string::npos) << r.output;
  EXPECT_NE(test::readFile(board.dir / "ALLFILES.TXT").find("FileList by Heraldo/2"), std::string::npos);
  EXPECT_TRUE(test::exists(board.dir / "web/files-1.html"));
  EXPECT_TRUE(test::exists(board.dir / "web/files.html"));
}

}  // namespace
}  // namespace heraldo
