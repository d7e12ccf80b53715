/*
 * Checks the text mapping without touching the disk, then the case lookup on temporary
 * directories, with DriveVariable tying a drive letter to a root for the length of a scope.
 */
#include "platform/host_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "test_support.h"

namespace heraldo {
namespace {

// The destructor unsets the variable and does not bring back an earlier value. Only the pointer to
// the name is kept, so the name must outlive the object, as the string literals here do.
class DriveVariable {
 public:
  DriveVariable(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
  ~DriveVariable() { ::unsetenv(name_); }

 private:
  const char* name_;
};

TEST(MapBoardPath, BackslashesAndDrives) {
  ::unsetenv("HERALDO_DRIVE_C");
  EXPECT_EQ(mapBoardPath("C:\\BBS\\FILES\\"), "/BBS/FILES/");
  EXPECT_EQ(mapBoardPath("FILES\\NEW\\FILES.BBS"), "FILES/NEW/FILES.BBS");
  EXPECT_EQ(mapBoardPath("/srv/bbs/x"), "/srv/bbs/x");
  // This root ends in a slash, which must not show up doubled in the results.
  DriveVariable drive("HERALDO_DRIVE_C", "/srv/dos/c/");
  EXPECT_EQ(mapBoardPath("C:\\BBS\\FILES\\"), "/srv/dos/c/BBS/FILES/");
  EXPECT_EQ(mapBoardPath("c:\\BBS"), "/srv/dos/c/BBS");  // the drive letter in any case
  EXPECT_EQ(mapBoardPath("C:BBS"), "/srv/dos/c/BBS");
}

TEST(WithDirSeparator, AppendsOnlyWhenMissing) {
  EXPECT_EQ(withDirSeparator("C:\\LORA"), "C:\\LORA\\");
  EXPECT_EQ(withDirSeparator("C:\\LORA\\"), "C:\\LORA\\");
  EXPECT_EQ(withDirSeparator("/srv/lora/"), "/srv/lora/");
}

TEST(HostPath, FindsExistingNamesInAnotherCase) {
  test::TempDir dir;
  test::writeFile(dir / "Files/Utils/files.bbs", "x");
  DriveVariable drive("HERALDO_DRIVE_D", dir.path());
  EXPECT_EQ(hostPath("D:\\FILES\\UTILS\\FILES.BBS"), dir / "Files/Utils/files.bbs");
  EXPECT_EQ(hostPath("D:\\FILES\\UTILS\\"), dir / "Files/Utils/");
  // A name that does not exist keeps its case; directories above it resolve.
  EXPECT_EQ(hostPath("D:\\FILES\\UTILS\\TEMP.INF"), dir / "Files/Utils/TEMP.INF");
  // NEW matches nothing, so the walk stops searching and FILE.TXT is kept as written.
  EXPECT_EQ(hostPath("D:\\NEW\\FILE.TXT"), dir / "NEW/FILE.TXT");
}

TEST(HostPath, FirstMatchInNameOrderWins) {
  test::TempDir dir;
  test::writeFile(dir / "readme", "1");
  test::writeFile(dir / "ReadMe", "2");
  // Neither name matches exactly, and 'R' (0x52) sorts before 'r' (0x72), so "ReadMe" is taken.
  EXPECT_EQ(hostPath(dir / "README"), dir / "ReadMe");
  EXPECT_EQ(hostPath(dir / "readme"), dir / "readme");  // exact name first
}

}  // namespace
}  // namespace heraldo
