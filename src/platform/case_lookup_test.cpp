// Case-insensitive lookups answered from kept directory listings: as right
// as a fresh listing when others change the directory, and one listing for
// a run that creates many files there.
#include "platform/case_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/binary_file.h"
#include "platform/host_path.h"
#include "platform/replaced_file.h"
#include "test_support.h"

namespace heraldo {
namespace {

// Gives the directory an old modification time, so that any later change
// moves it, however coarse the file system's clock.
void ageDirectory(const std::string& dir) {
  timespec old[2] = {{946684800, 0}, {946684800, 0}};  // 2000-01-01
  ASSERT_EQ(::utimensat(AT_FDCWD, dir.c_str(), old, 0), 0);
}

TEST(CaseLookup, FirstMatchInNameOrderAndOnlyAToZFolded) {
  test::TempDir dir;
  for (const char* name : {"readme.txt", "ReadMe.TXT", "README.txt", "\xC4rger"})
    test::writeFile(dir / name, "x");
  EXPECT_EQ(findNameIgnoringCase(dir.path(), "readme.TXT"), "README.txt");
  EXPECT_EQ(findNameIgnoringCase(dir.path() + "/", "Readme.Txt"), "README.txt");
  EXPECT_EQ(findNameIgnoringCase(dir.path(), "\xE4RGER"), "");  // 0xC4/0xE4 are not A-Z
  EXPECT_EQ(findNameIgnoringCase(dir.path(), "\xC4RGER"), "\xC4rger");
  EXPECT_EQ(findNameIgnoringCase(dir / "missing", "a"), "");
}

TEST(CaseLookup, ChangesByOthersAreSeen) {
  test::TempDir dir;
  test::writeFile(dir / "old.txt", "x");
  ageDirectory(dir.path());
  EXPECT_EQ(findNameIgnoringCase(dir.path(), "NEW.TXT"), "");
  EXPECT_EQ(findNameIgnoringCase(dir.path(), "OLD.TXT"), "old.txt");

  test::writeFile(dir / "New.txt", "x");  // another program's file
  EXPECT_EQ(findNameIgnoringCase(dir.path(), "NEW.TXT"), "New.txt");
  ageDirectory(dir.path());
  std::filesystem::remove(dir / "old.txt");
  EXPECT_EQ(findNameIgnoringCase(dir.path(), "OLD.TXT"), "");
  ageDirectory(dir.path());
  test::writeFile(dir / "NEW.TXT", "x");  // an earlier name in byte order
  EXPECT_EQ(hostPath(dir / "new.txt"), dir / "NEW.TXT");
}

TEST(CaseLookup, ACreatingRunListsTheDirectoryOnce) {
  test::TempDir dir;
  test::writeFile(dir / "other.dat", "x");
  const std::uint64_t before = caseLookupListings();
  for (int n = 1; n <= 200; ++n) {
    BinaryFile file;
    const std::string name = "FILEBASE." + std::to_string(n);
    ASSERT_TRUE(file.open(dir / name, BinaryFile::Mode::CreateTruncate));
    ASSERT_TRUE(file.close());
  }
  EXPECT_LE(caseLookupListings() - before, 1u);
  // The files created are found in another case without a new listing.
  EXPECT_EQ(hostPath(dir / "filebase.7"), dir / "FILEBASE.7");
  EXPECT_EQ(hostPath(dir / "OTHER.DAT"), dir / "other.dat");
  EXPECT_LE(caseLookupListings() - before, 1u);
}

}  // namespace
}  // namespace heraldo

namespace heraldo {
namespace {

TEST(CaseLookup, FilesReplacedWholeNeedNoNewListing) {
  test::TempDir dir;
  test::writeFile(dir / "other.dat", "x");
  const std::uint64_t before = caseLookupListings();
  for (int n = 1; n <= 50; ++n) {
    ReplacedFile file;
    ASSERT_TRUE(file.open(dir / ("FILEBASE." + std::to_string(n))));
    ASSERT_TRUE(file.commit());
  }
  EXPECT_LE(caseLookupListings() - before, 1u);
  EXPECT_EQ(hostPath(dir / "filebase.7"), dir / "FILEBASE.7");
}

}  // namespace
}  // namespace heraldo
