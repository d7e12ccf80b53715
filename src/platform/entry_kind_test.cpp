// The kind of a directory entry, and the error openChecked gives for it
// where a regular file is wanted: both come from the one reading of st_mode.
#include "platform/entry_kind.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/checked_open.h"
#include "platform/system_error.h"
#include "test_support.h"

namespace heraldo {
namespace {

// The modes are put together by hand, so devices and sockets are covered without creating any,
// which can need privileges. Each row ties one mode to its kind, its text and its error, so a new
// kind needs a row here.
TEST(EntryKind, EachModeHasItsKindTextAndError) {
  struct Case {
    unsigned mode;
    EntryKind kind;
    std::string_view text;
    int error;  // fileKindError
  };
  // The two device kinds share a text but have separate errors. The link mode ends in Other; stat
  // follows links and does not report it, so only a made-up mode shows this case.
  const Case cases[] = {
      {S_IFREG | 0644, EntryKind::Regular, "a regular file", 0},
      {S_IFDIR | 0755, EntryKind::Directory, "a directory", EISDIR},
      {S_IFIFO | 0644, EntryKind::Fifo, "a FIFO", kErrorIsFifo},
      {S_IFCHR | 0666, EntryKind::CharacterDevice, "a device", kErrorIsCharacterDevice},
      {S_IFBLK | 0660, EntryKind::BlockDevice, "a device", kErrorIsBlockDevice},
      {S_IFSOCK | 0755, EntryKind::Socket, "a socket", kErrorIsSocket},
      {S_IFLNK | 0777, EntryKind::Other, "not a regular file", kErrorIsOtherKind},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(entryKindOfMode(c.mode), c.kind) << c.text;
    EXPECT_EQ(entryKindText(entryKindOfMode(c.mode)), c.text);
    EXPECT_EQ(fileKindError(c.mode), c.error) << c.text << ": " << errorText(fileKindError(c.mode));
  }
}

TEST(EntryKind, NamesOnDiskFollowLinks) {
  test::TempDir dir;
  test::writeFile(dir / "plain", "x");
  test::makeDirs(dir / "sub");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // A relative link target is resolved from the directory that holds the link, so "plain" is found
  // whatever the working directory is.
  ASSERT_EQ(::symlink("plain", (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink("nothing", (dir / "dangling").c_str()), 0);
  // Missing is reached in two ways: by a link whose target is absent and by a name that is absent
  // itself.
  const struct {
    std::string path;
    EntryKind kind;
  } cases[] = {
      {dir / "plain", EntryKind::Regular},   {dir / "sub", EntryKind::Directory},
      {dir / "fifo", EntryKind::Fifo},       {dir / "link", EntryKind::Regular},
      {dir / "dangling", EntryKind::Missing}, {dir / "missing", EntryKind::Missing},
      {"/dev/null", EntryKind::CharacterDevice},
  };
  for (const auto& c : cases) EXPECT_EQ(entryKind(c.path), c.kind) << c.path;
}

}  // namespace
}  // namespace heraldo
