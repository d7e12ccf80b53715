/*
 * Runs findNormalFiles on temporary directories and packDosStamp on a date made by hand, to pin
 * down which entries are kept, their order and the packed stamps.
 */
#include "platform/dir_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "test_support.h"

namespace heraldo {
namespace {

// Eight entries go in and five come out: the hidden file, the directory and the link to a
// directory are dropped. "A.ZIP" and "a.zip" must be two files, so this needs a case-sensitive
// file system.
TEST(FindNormalFiles, OrderSizesAndOnlyRegularFiles) {
  test::TempDir dir;
  test::writeFile(dir / "b.zip", "12345");
  test::writeFile(dir / "A.ZIP", "");
  test::writeFile(dir / "a.zip", "1");
  test::writeFile(dir / "FILES.BBS", "x");
  test::writeFile(dir / ".hidden", "x");
  test::makeDirs(dir / "SUBDIR");
  ASSERT_EQ(::symlink((dir / "b.zip").c_str(), (dir / "link.zip").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "SUBDIR").c_str(), (dir / "dirlink").c_str()), 0);

  // The trailing slash is given here and left out in the stamp test, so both forms are covered.
  std::vector<FoundFile> files = findNormalFiles(dir.path() + "/");
  std::vector<std::string> names;
  for (const FoundFile& f : files) names.push_back(f.name);
  // Upper-cased names in byte order, ties by the stored name.
  EXPECT_EQ(names, (std::vector<std::string>{"A.ZIP", "a.zip", "b.zip", "FILES.BBS", "link.zip"}));
  EXPECT_EQ(files[2].size, 5u);
  EXPECT_EQ(files[4].size, 5u);  // links are followed
}

TEST(FindNormalFiles, MissingDirectoryGivesNothing) {
  EXPECT_TRUE(findNormalFiles("/nonexistent/dir/").empty());
}

TEST(FindNormalFiles, PackedDosDateAndTime) {
  test::TempDir dir;
  test::writeFile(dir / "new.zip", "x");
  test::writeFile(dir / "old.zip", "x");
  test::setLocalMtime(dir / "new.zip", 1995, 3, 7, 14, 5, 9);
  test::setLocalMtime(dir / "old.zip", 1979, 6, 1);
  std::vector<FoundFile> files = findNormalFiles(dir.path());
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].dosDate, 7 + 3 * 32 + 15 * 512);
  // 4 + 160 + 28672 = 28836; the 9 seconds are stored as 4, in steps of two.
  EXPECT_EQ(files[0].dosTime, 4 + 5 * 32 + 14 * 2048);
  EXPECT_EQ(files[1].dosDate, 1 + 1 * 32);  // before 1980: 1 January 1980
  EXPECT_EQ(files[1].dosTime, 0);
}

TEST(PackDosStamp, ClampsAfter2107) {
  std::tm late{};
  // 2200 would need 220 in the year field, whose seven bits end at 127.
  late.tm_year = 2200 - 1900;
  late.tm_mon = 5;
  late.tm_mday = 5;
  DosStamp s = packDosStamp(late);
  EXPECT_EQ(s.date, (127 << 9) | (12 << 5) | 31);
  EXPECT_EQ(s.time, (23 << 11) | (59 << 5) | 29);
}

}  // namespace
}  // namespace heraldo
