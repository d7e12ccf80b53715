#include "platform/temporary_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "test_support.h"

namespace heraldo {
namespace {

TEST(TemporaryFile, AFreshHiddenNameEachTimeOpenForWritingAndReading) {
  test::TempDir dir;
  std::string first, second;
  int error = 0;
  const int a = createTemporaryFile(dir.path(), ".prefix-", 0600, first, error);
  const int b = createTemporaryFile(dir.path(), ".prefix-", 0600, second, error);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    const std::string name = path.substr(dir.path().size() + 1);
    EXPECT_EQ(name.size(), std::string(".prefix-").size() + 12 + 4) << name;
    EXPECT_TRUE(name.starts_with(".prefix-") && name.ends_with(".tmp")) << name;
  }
  EXPECT_EQ(::write(a, "abc", 3), 3);
  char back[3];
  EXPECT_EQ(::pread(a, back, 3, 0), 3);
  struct stat st;
  ASSERT_EQ(::fstat(a, &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::close(a);
  ::close(b);
}

TEST(TemporaryFile, NoDirectoryNoFile) {
  test::TempDir dir;
  std::string path = "left over";
  int error = 0;
  EXPECT_LT(createTemporaryFile(dir / "missing", ".x-", 0600, path, error), 0);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(path, "");
  EXPECT_TRUE(test::listDir(dir.path()).empty());
}

}  // namespace
}  // namespace heraldo
