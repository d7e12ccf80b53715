// The addresses the pages, the JSON list and the feed share.
#include <gtest/gtest.h>

#include "weblist/web_addresses.h"

namespace heraldo {
namespace {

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
  EXPECT_EQ(fileRowId(1, "A B_C\"<\x81"), "f1-a_20b_5fc_22_3c_81");
  EXPECT_NE(fileRowId(1, "A_20"), fileRowId(1, "A "));
  EXPECT_NE(fileRowId(1, "X.ZIP"), fileRowId(11, "X.ZIP"));
}

}  // namespace
}  // namespace heraldo
