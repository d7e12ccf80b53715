/*
 * Exercises temporary files in real directories: creation under a drawn name, the check of a
 * name's form, and the sweep that removes debris. The sweep test depends on its order: files of
 * many kinds are laid out and one is held open, the first sweep must pass over that one, and only
 * closing its descriptor lets a second sweep take it.
 */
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
  const int a = createTemporaryFile(dir.path(), 0600, first, error);
  const int b = createTemporaryFile(dir.path(), 0600, second, error);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    const std::string name = path.substr(dir.path().size() + 1);
    // The dot, "heraldo" and the dash make 9, then 12 drawn characters and 4 of ".tmp": 25 in all.
    EXPECT_EQ(name.size(), std::string(".heraldo-").size() + 12 + 4) << name;
    EXPECT_TRUE(name.starts_with(".heraldo-") && name.ends_with(".tmp")) << name;
    EXPECT_TRUE(isTemporaryName(name)) << name;
  }
  EXPECT_EQ(::write(a, "abc", 3), 3);
  char back[3];
  // pread names offset 0 itself, since the write left the file position at 3.
  EXPECT_EQ(::pread(a, back, 3, 0), 3);
  struct stat st;
  ASSERT_EQ(::fstat(a, &st), 0);
  // 0600 has no group or other bits, so a usual umask such as 022 or 077 takes nothing from it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ::close(a);
  ::close(b);
}

TEST(TemporaryFile, NoDirectoryNoFile) {
  test::TempDir dir;
  // Starts non-empty so that the check below proves a failed call clears it.
  std::string path = "left over";
  int error = 0;
  EXPECT_LT(createTemporaryFile(dir / "missing", 0600, path, error), 0);
  EXPECT_EQ(error, ENOENT);
  EXPECT_EQ(path, "");
  EXPECT_TRUE(test::listDir(dir.path()).empty());
}

TEST(TemporaryFile, OnlyTheDocumentedFormIsATemporaryName) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {".heraldo-0123456789az.tmp", true},
      {".heraldow-abcdefghijkl.tmp", true},  // message files of earlier versions
      {".heraldo-0123456789a.tmp", false},   // 11 characters
      {".heraldo-0123456789abc.tmp", false},  // 13
      {".heraldo-0123456789AB.tmp", false},  // upper case is never drawn
      {".heraldo-0123456789a-.tmp", false},
      {"heraldo-0123456789ab.tmp", false},   // not hidden
      {".heraldo-0123456789ab.TMP", false},
      {".heraldo-0123456789ab.tmp.bak", false},
      {".heraldo-0123456789ab", false},
      {".scratch.0123456789ab.tmp", false},
      {"ALLFILES.TXT", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isTemporaryName(c.name), c.temporary) << c.name;
}

// A killed run's temporaries go; a live one's, anything of another name,
// and anything of that name that is no regular file stay.
TEST(TemporaryFile, RemovesOnlyStaleTemporariesOfOurForm) {
  test::TempDir dir;
  test::writeFile(dir / ".heraldo-aaaaaaaaaaaa.tmp", std::string(1000, 'x'));  // a killed run's
  test::writeFile(dir / ".heraldow-bbbbbbbbbbbb.tmp", "yy");                   // an earlier version's
  const std::vector<std::string> kept = {
      ".heraldo-short.tmp", "heraldo-cccccccccccc.tmp", ".heraldo-dddddddddddd.tmp.bak",
      "ALLFILES.TXT",       ".heraldo-ABCDEFGHIJKL.tmp"};
  for (const std::string& name : kept) test::writeFile(dir / name, "sysop's");
  test::makeDirs(dir / ".heraldo-eeeeeeeeeeee.tmp");
  // The sweep opens candidates with O_NONBLOCK, so this FIFO without a writer cannot hang it; the
  // regular file check then spares it. The link below already fails at the open, because of
  // O_NOFOLLOW.
  ASSERT_EQ(::mkfifo((dir / ".heraldo-ffffffffffff.tmp").c_str(), 0644), 0);
  ASSERT_EQ(::symlink((dir / "ALLFILES.TXT").c_str(), (dir / ".heraldo-gggggggggggg.tmp").c_str()), 0);
  std::string live;
  int error = 0;
  // The write lock belongs to this open file, not to the process, so it conflicts with the sweep's
  // own open even though both happen in one process.
  const int liveFd = createTemporaryFile(dir.path(), 0644, live, error);
  ASSERT_GE(liveFd, 0);

  const StaleTemporaryFiles removed = removeStaleTemporaryFiles(dir.path());
  EXPECT_EQ(removed.files, 2u);
  // 1000 bytes of the first file and 2 of the second; what was spared adds nothing.
  EXPECT_EQ(removed.bytes, 1002u);
  EXPECT_FALSE(test::exists(dir / ".heraldo-aaaaaaaaaaaa.tmp"));
  EXPECT_FALSE(test::exists(dir / ".heraldow-bbbbbbbbbbbb.tmp"));
  EXPECT_TRUE(test::exists(live));
  for (const std::string& name : kept) EXPECT_EQ(test::readFile(dir / name), "sysop's") << name;
  EXPECT_TRUE(test::exists(dir / ".heraldo-eeeeeeeeeeee.tmp"));
  EXPECT_TRUE(test::exists(dir / ".heraldo-ffffffffffff.tmp"));
  struct stat st;
  EXPECT_EQ(::lstat((dir / ".heraldo-gggggggggggg.tmp").c_str(), &st), 0);

  ::close(liveFd);  // its maker is gone: now it is stale too
  // The first sweep already took the two dead files, so the count is this one alone.
  EXPECT_EQ(removeStaleTemporaryFiles(dir.path()).files, 1u);
  EXPECT_FALSE(test::exists(live));
  EXPECT_EQ(removeStaleTemporaryFiles(dir / "missing").files, 0u);
}

}  // namespace
}  // namespace heraldo
