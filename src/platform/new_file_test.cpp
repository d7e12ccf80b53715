/*
 * Puts every NewFile method through the same checks: complete contents, no replacing, nothing left
 * behind, and a clean refusal without a directory.
 */
#include "platform/new_file.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace heraldo {
namespace {

// Unnamed has no fallback, so the temporary directory must be on a file system that supports
// unnamed files, with /proc mounted.
const NewFile::Method kMethods[] = {NewFile::Method::Automatic, NewFile::Method::Unnamed,
                                    NewFile::Method::HiddenTemporary,
                                    NewFile::Method::CopyExclusive};

TEST(NewFile, AppearsCompleteUnderItsNameAndNeverReplacesAFile) {
  for (NewFile::Method method : kMethods) {
    test::TempDir dir;
    test::writeFile(dir / "taken", "someone else's");
    NewFile file;
    int error = 0;
    ASSERT_TRUE(file.open(dir.path(), error, method)) << error;
    ASSERT_TRUE(file.write("new bytes", 9));
    // The refusal comes first on purpose: the same object must then still link its bytes under a
    // free name.
    EXPECT_EQ(file.linkAs("taken", error), NewFile::LinkResult::NameTaken);
    EXPECT_EQ(test::readFile(dir / "taken"), "someone else's");
    EXPECT_EQ(file.linkAs("free", error), NewFile::LinkResult::Linked);
    EXPECT_EQ(test::readFile(dir / "free"), "new bytes");
    // The full listing shows that no temporary name stays behind.
    EXPECT_EQ(test::listDir(dir.path()), (std::vector<std::string>{"free", "taken"}));
  }
}

TEST(NewFile, ADiscardedFileLeavesNothing) {
  for (NewFile::Method method : kMethods) {
    test::TempDir dir;
    {
      // The inner scope ends before the listing, so the destructor has already discarded the file.
      NewFile file;
      int error = 0;
      ASSERT_TRUE(file.open(dir.path(), error, method));
      ASSERT_TRUE(file.write("x", 1));
    }
    EXPECT_TRUE(test::listDir(dir.path()).empty());
  }
}

TEST(NewFile, CannotOpenWhereNoDirectoryIs) {
  test::TempDir dir;
  test::writeFile(dir / "plain", "x");
  for (NewFile::Method method : kMethods) {
    NewFile file;
    int error = 0;
    EXPECT_FALSE(file.open(dir / "missing", error, method));
    EXPECT_FALSE(file.open(dir / "plain", error, method));
    EXPECT_NE(error, 0);
  }
}

}  // namespace
}  // namespace heraldo
