// The addresses the pages, the JSON list and the feed share.
#include <gtest/gtest.h>

#include "weblist/web_addresses.h"

namespace heraldo {
namespace {

// Covers both slashes and a bare drive letter, then names with one dot, two dots and none. The
// number goes before the last dot, which is why "list.files.html" keeps its first one.
TEST(WebAddresses, AreaPagesAreNamedAfterTheIndexPage) {
  EXPECT_EQ(pageFileName("C:\\WWW\\FILES.HTM"), "FILES.HTM");
  EXPECT_EQ(pageFileName("/srv/www/files.html"), "files.html");
  EXPECT_EQ(pageFileName("D:FILES.HTM"), "FILES.HTM");
  EXPECT_EQ(areaPageName("FILES.HTM", 12, false), "FILES.HTM");
  EXPECT_EQ(areaPageName("FILES.HTM", 12, true), "FILES-12.HTM");
  EXPECT_EQ(areaPageName("list.files.html", 3, true), "list.files-3.html");
  EXPECT_EQ(areaPageName("files", 7, true), "files-7");
}

TEST(WebAddresses, RowIdsAreStableAndDistinct) {
  EXPECT_EQ(fileRowId(12, "FOO.ZIP"), "f12-foo.zip");
  EXPECT_EQ(fileRowId(12, "foo.zip"), "f12-foo.zip");
  // The blank, '_', the quote, '<' and the byte 0x81 each turn into '_' and two digits; the
  // letters are only lowered.
  EXPECT_EQ(fileRowId(1, "A B_C\"<\x81"), "f1-a_20b_5fc_22_3c_81");
  EXPECT_NE(fileRowId(1, "A_20"), fileRowId(1, "A "));
  // The '-' after the number keeps areas 1 and 11 apart, whatever the file name starts with.
  EXPECT_NE(fileRowId(1, "X.ZIP"), fileRowId(11, "X.ZIP"));
}

TEST(WebAddresses, NamesArePercentEncodedByteForByte) {
  EXPECT_EQ(percentEncoded("Foo-1.2_x~.zip"), "Foo-1.2_x~.zip");
  EXPECT_EQ(percentEncoded("a b&c?d#e%f/g\\h\"<'"), "a%20b%26c%3Fd%23e%25f%2Fg%5Ch%22%3C%27");
  // Bytes above 0x7F must be split as unsigned values, and are not converted to UTF-8 first.
  EXPECT_EQ(percentEncoded("\x81\xFF"), "%81%FF");
}

AreaRecord downloadArea(const std::string& path) {
  AreaRecord area;
  area.areaNumber = 1;
  area.downloadPath = path;
  return area;
}

TEST(WebAddresses, AreaDownloadUrls) {
  Config config;
  config.loradir = "C:\\LORA\\";
  // The first and third lines both compare as "d:/files/utils/", so they compete for the same
  // area.
  config.webAreaUrls = {{"d:\\files\\utils", "https://dl.example.org/u"},
                        {"C:/LORA/GAMES/", "http://g.example.org"},
                        {"D:\\FILES\\UTILS\\", "https://dl.example.org/utils"}};  // the later line wins
  struct Case {
    std::string downloadPath;
    std::string webBaseUrl;
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {"D:\\FILES\\UTILS\\", "", "https://dl.example.org/utils"},
      {"GAMES\\", "", "http://g.example.org"},  // relative to LoraDir
      {"D:\\FILES\\OTHER\\", "", std::nullopt},
      {"D:\\FILES\\OTHER\\", "https://bbs.org/files", "https://bbs.org/files/OTHER"},
      {"/srv/files/Odd name&co/", "https://bbs.org", "https://bbs.org/Odd%20name%26co"},
      {"D:\\FILES\\UTILS\\", "https://bbs.org", "https://dl.example.org/utils"},
  };
  for (const Case& c : cases) {
    config.webBaseUrl = c.webBaseUrl;
    // The path is printed on a mismatch to tell which case failed.
    EXPECT_EQ(areaDownloadUrl(config, downloadArea(c.downloadPath)), c.url) << c.downloadPath;
  }
}

}  // namespace
}  // namespace heraldo
