// Every open of platform/ by name takes only the kind of file it is for and
// never waits: a FIFO without a peer, a directory, a device or a socket at
// the name is refused at once, with an error that says what it is, and is
// left as it was. Each open runs in a child with a deadline, so that one
// that waits fails the test instead of hanging it.
#include "platform/checked_open.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/appended_list_file.h"
#include "platform/binary_file.h"
#include "platform/regular_file_reader.h"
#include "platform/replaced_file.h"
#include "platform/run_lock.h"
#include "platform/shared_file.h"
#include "platform/system_error.h"
#include "platform/text_file.h"
#include "test_support.h"

namespace heraldo {
namespace {

using std::chrono::milliseconds;

// The open's error number (0: opened), or nothing when it did not return
// within five seconds.
std::optional<int> errorWithin5s(const std::function<int()>& open) {
  std::optional<std::string> answer = test::answerWithin(5, [&] {
    const int error = open();
    return std::string(reinterpret_cast<const char*>(&error), sizeof error);
  });
  if (!answer || answer->size() != sizeof(int)) return std::nullopt;
  int error = -1;
  std::memcpy(&error, answer->data(), sizeof error);
  return error;
}

struct Opener {
  const char* what;
  bool takesDevices;  // an output that is written through a character device
  std::function<int(const std::string&)> open;
};

const Opener kOpeners[] = {
    {"BinaryFile read", false, [](const std::string& p) { BinaryFile f; return f.open(p, BinaryFile::Mode::Read) ? 0 : f.error(); }},
    {"BinaryFile read-write-create", false, [](const std::string& p) { BinaryFile f; return f.open(p, BinaryFile::Mode::ReadWriteCreate) ? 0 : f.error(); }},
    {"BinaryFile create-truncate", false, [](const std::string& p) { BinaryFile f; return f.open(p, BinaryFile::Mode::CreateTruncate) ? 0 : f.error(); }},
    {"SharedFile read", false, [](const std::string& p) { SharedFile f; return f.open(p, SharedFile::Mode::Read) ? 0 : f.lastError(); }},
    {"SharedFile read-write", false, [](const std::string& p) { SharedFile f; return f.open(p, SharedFile::Mode::ReadWrite) ? 0 : f.lastError(); }},
    {"TextReader", false, [](const std::string& p) { TextReader f; return f.open(p) ? 0 : f.error(); }},
    {"RegularFileReader", false, [](const std::string& p) { RegularFileReader f; return f.open(p) ? 0 : f.error(); }},
    {"TextWriter create", true, [](const std::string& p) { TextWriter f; return f.create(p) ? 0 : f.error(); }},
    {"TextWriter append", true, [](const std::string& p) { TextWriter f; return f.openAppend(p) ? 0 : f.error(); }},
    {"TextWriter replace", true, [](const std::string& p) { TextWriter f; return f.replace(p) ? 0 : f.error(); }},
    {"ReplacedFile", false, [](const std::string& p) { ReplacedFile f; return f.open(p) ? 0 : f.error(); }},
    {"AppendedListFile", false, [](const std::string& p) { AppendedListFile f; return f.open(p, milliseconds(0)) ? 0 : f.lastError(); }},
    {"flag file", false, [](const std::string& p) { int e = 0; return touchFlagFile(p, e) ? 0 : e; }},
    {"RunLock", false, [](const std::string& p) { RunLock l; return l.acquire(p, milliseconds(0)) == RunLock::Result::Held ? 0 : l.error(); }},
};

// A board directory with one name of each kind.
class OddNames {
 public:
  OddNames() {
    test::makeDirs(dir / "DIR");
    EXPECT_EQ(::mkfifo((dir / "FIFO").c_str(), 0644), 0);  // nobody at the other end
    socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string path = dir / "SOCKET";
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  ~OddNames() { ::close(socket_); }

  test::TempDir dir;

 private:
  int socket_ = -1;
};

TEST(CheckedOpen, EveryOpenRefusesOtherKindsAtOnceAndSaysWhatTheyAre) {
  OddNames names;
  struct Kind {
    const char* name;
    int error;
  };
  const Kind kinds[] = {{"FIFO", kErrorIsFifo},
                        {"DIR", EISDIR},
                        {"/dev/zero", kErrorIsCharacterDevice},
                        {"SOCKET", kErrorIsSocket}};
  for (const Opener& opener : kOpeners) {
    for (const Kind& kind : kinds) {
      const std::string path = kind.name[0] == '/' ? std::string(kind.name) : names.dir / kind.name;
      const int expected = kind.error == kErrorIsCharacterDevice && opener.takesDevices ? 0 : kind.error;
      const std::optional<int> error = errorWithin5s([&] { return opener.open(path); });
      ASSERT_TRUE(error.has_value()) << opener.what << " waited on " << kind.name;
      EXPECT_EQ(*error, expected) << opener.what << " on " << kind.name << ": " << errorText(*error);
    }
  }
  // Nothing was replaced, removed or created in their place.
  struct stat st;
  ASSERT_EQ(::lstat((names.dir / "FIFO").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ASSERT_EQ(::lstat((names.dir / "SOCKET").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  ASSERT_EQ(::stat("/dev/zero", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_EQ(test::listDir(names.dir / "DIR"), std::vector<std::string>{});
  EXPECT_EQ(test::listDir(names.dir.path()), (std::vector<std::string>{"DIR", "FIFO", "SOCKET"}));
}

TEST(CheckedOpen, ARegularFileOpensAndReadsAndWritesWaitAsUsual) {
  test::TempDir dir;
  test::writeFile(dir / "plain", "abc");
  int error = -1;
  const int fd = openChecked(dir / "plain", O_RDWR | O_CLOEXEC, 0, WantedKind::RegularFile, error);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  ::close(fd);
  for (const Opener& opener : kOpeners) {
    test::writeFile(dir / "file", "x\n");
    EXPECT_EQ(opener.open(dir / "file"), 0) << opener.what;
  }
  // Missing names and paths below a regular file keep the system's reasons.
  EXPECT_LT(openChecked(dir / "missing", O_RDONLY, 0, WantedKind::RegularFile, error), 0);
  EXPECT_EQ(error, ENOENT);
  EXPECT_LT(openChecked(dir / "plain/below", O_RDONLY, 0, WantedKind::RegularFile, error), 0);
  EXPECT_EQ(error, ENOTDIR);
}

TEST(CheckedOpen, WrongKindsHaveTheirWords) {
  EXPECT_EQ(errorText(kErrorIsFifo), "Is a FIFO");
  EXPECT_EQ(errorText(kErrorIsCharacterDevice), "Is a character device");
  EXPECT_EQ(errorText(kErrorIsSocket), "Is a socket");
  EXPECT_EQ(errorText(EISDIR), "Is a directory");
  EXPECT_EQ(wrongKindText(kErrorIsFifo), "a FIFO");
  EXPECT_EQ(wrongKindText(EISDIR), "a directory");
  EXPECT_TRUE(isWrongKindError(kErrorIsBlockDevice));
  EXPECT_TRUE(isWrongKindError(EISDIR));
  EXPECT_FALSE(isWrongKindError(ENOTDIR));
  EXPECT_FALSE(isWrongKindError(ENOENT));
}

}  // namespace
}  // namespace heraldo
