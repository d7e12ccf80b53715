// Whole runs on a board where a file the programs open is a FIFO or a
// directory. Each refusal names the file and what it is, ends the run with
// status 1, and never waits: a run that would wait on a FIFO is killed at
// the deadline and fails the test. Whatever still waits on a test's FIFOs
// afterwards (a run of a version that did wait) is let go by opening their
// other ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "test_board.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

constexpr int kDeadlineSeconds = 30;

// A board with one area: FOO.ZIP known to its snapshot, NEW.ZIP to be
// announced into the *.MSG area msg/.
class KindsBoard {
 public:
  KindsBoard() {
    board.sysfile({test::boardArea("UTILS", 1, board.dir / "files/")});
    config("");
    board.file("FOO.ZIP");
    filesBbs("FOO.ZIP The first tool\r\n");
    const test::RunResult init = run("init");
    EXPECT_EQ(init.status, 0) << init.output;
    board.file("NEW.ZIP", 3000);
    filesBbs("FOO.ZIP The first tool\r\nNEW.ZIP The second tool\r\n");
  }
  ~KindsBoard() {
    for (const std::string& path : fifos_) letWaitersGo(path);
  }

  void config(const std::string& extra) {
    const std::string d = board.dir.path();
    board.config("Tag UTILS_ANN\nSubject New files\nGroup 1\nAllListName " + d + "/ALLFILES.TXT\nNewListName " +
                 d + "/NEWFILES.TXT\n" + extra);
  }
  void filesBbs(const std::string& text) { test::writeFile(board.dir / "files/FILES.BBS", text); }
  void fifo(const std::string& path) {
    fs::remove_all(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
    fifos_.push_back(path);
  }
  void directory(const std::string& path) {
    fs::remove_all(path);
    test::makeDirs(path);
  }
  test::RunResult run(const std::string& command) {
    test::RunOptions options;
    options.cwd = board.dir.path();
    options.timeoutSeconds = kDeadlineSeconds;
    return test::runProgram(test::heraldoExe(), {command}, options);
  }
  std::vector<std::string> messageFiles() {
    std::vector<std::string> names;
    for (const std::string& name : test::listDir(board.dir / "msg"))
      if (name.ends_with(".msg") || name.ends_with(".MSG")) names.push_back(name);
    return names;
  }
  std::vector<std::string> queued() {
    std::vector<std::string> names;
    for (const std::string& name : test::listDir(board.dir / "fb"))
      if (name.starts_with("QUEUED.")) names.push_back(name);
    return names;
  }

  // A process blocked opening the FIFO for reading gets a writer, one
  // blocked opening it for writing a reader; both then see it closed.
  static void letWaitersGo(const std::string& path) {
    for (int flags : {O_WRONLY | O_NONBLOCK, O_RDONLY | O_NONBLOCK}) {
      const int fd = ::open(path.c_str(), flags);
      if (fd >= 0) ::close(fd);
    }
  }

  test::Board board;

 private:
  std::vector<std::string> fifos_;
};

struct Case {
  const char* what;
  std::function<void(KindsBoard&)> arrange;
  std::string command;
  std::string expected;  // "@" stands for the board's directory
  std::function<void(KindsBoard&)> check;
};

// Failures name the case, not its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

void nothingAnnounced(KindsBoard& b) {
  EXPECT_EQ(b.messageFiles(), std::vector<std::string>{});
  EXPECT_EQ(b.queued(), std::vector<std::string>{});
}

void announcementStored(KindsBoard& b) {
  EXPECT_EQ(b.messageFiles().size(), 1u);
  EXPECT_EQ(b.queued(), std::vector<std::string>{});
}

// Stored, but the tosser could not be told: the item waits for the run that
// can list its areas.
void announcementStoredAndWaiting(KindsBoard& b) {
  EXPECT_EQ(b.messageFiles().size(), 1u);
  EXPECT_EQ(b.queued(), std::vector<std::string>{"QUEUED.1"});
}

const Case kCases[] = {
    {"SYSFILE_DAT_a_FIFO", [](KindsBoard& b) { b.fifo(b.board.dir / "lora/SYSFILE.DAT"); }, "announce",
     "@/lora/SYSFILE.DAT is a FIFO, not a regular file.\n", nothingAnnounced},
    {"SYSFILE_DAT_a_directory", [](KindsBoard& b) { b.directory(b.board.dir / "lora/SYSFILE.DAT"); }, "announce",
     "@/lora/SYSFILE.DAT is a directory, not a regular file.\n", nothingAnnounced},
    {"SYSFILE_DAT_a_FIFO_for_filelist", [](KindsBoard& b) { b.fifo(b.board.dir / "lora/SYSFILE.DAT"); },
     "filelist", "@/lora/SYSFILE.DAT is a FIFO, not a regular file.\n", nullptr},
    // Taken as an empty snapshot, it made the known FOO.ZIP new again.
    {"snapshot_a_FIFO", [](KindsBoard& b) { b.fifo(b.board.dir / "fb/FILEBASE.001"); }, "announce",
     "@/fb/FILEBASE.001 is a FIFO, not a regular file.\n", nothingAnnounced},
    {"snapshot_a_FIFO_at_init", [](KindsBoard& b) { b.fifo(b.board.dir / "fb/FILEBASE.001"); }, "init",
     "@/fb/FILEBASE.001 is a FIFO, not a regular file.\n", nullptr},
    {"Semaphore_a_FIFO",
     [](KindsBoard& b) {
       b.config("Semaphore " + b.board.dir / "HERALDO.FLG\n");
       b.fifo(b.board.dir / "HERALDO.FLG");
     },
     "announce", "Semaphore @/HERALDO.FLG couldn't be touched: Is a FIFO.\n", announcementStored},
    {"EchoTossLog_a_FIFO",
     [](KindsBoard& b) {
       b.config("EchoTossLog " + b.board.dir / "ECHOTOSS.LOG\n");
       b.fifo(b.board.dir / "ECHOTOSS.LOG");
     },
     "announce", "EchoTossLog @/ECHOTOSS.LOG couldn't be written: Is a FIFO.\n", announcementStoredAndWaiting},
    {"all_files_list_a_FIFO", [](KindsBoard& b) { b.fifo(b.board.dir / "ALLFILES.TXT"); }, "filelist",
     "@/ALLFILES.TXT is a FIFO, not a regular file.\n", nullptr},
    {"new_files_list_a_directory", [](KindsBoard& b) { b.directory(b.board.dir / "NEWFILES.TXT"); }, "filelist",
     "@/NEWFILES.TXT is a directory, not a regular file.\n", nullptr},
    {"group_list_a_FIFO",
     [](KindsBoard& b) {
       b.config("GroupListName " + b.board.dir / "GROUP1.TXT\n");
       b.fifo(b.board.dir / "GROUP1.TXT");
     },
     "filelist", "@/GROUP1.TXT is a FIFO, not a regular file.\n", nullptr},
};

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

class FileKindsTable : public ::testing::TestWithParam<Case> {};

TEST_P(FileKindsTable, RefusedByNameAndKindWithoutWaiting) {
  const Case& c = GetParam();
  KindsBoard b;
  c.arrange(b);
  const test::RunResult r = b.run(c.command);
  const std::string said = r.output + r.errors;
  ASSERT_NE(r.status, 128 + SIGKILL) << "still waiting after " << kDeadlineSeconds << " s:\n" << said;
  EXPECT_EQ(r.status, 1) << said;
  EXPECT_NE(said.find(replaceAll(c.expected, "@", b.board.dir.path())), std::string::npos) << said;
  if (c.check) c.check(b);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileKindsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

// heraldow reads the MSGIDs of a *.MSG area's messages when it delivers an
// announcement again. A FIFO among them made it wait for good, and the
// heraldow left waiting kept the board locked after its heraldo was gone.
TEST(FileKinds, AFifoMessageFileMetDuringARedeliveryIsRefused) {
  KindsBoard b;
  // The first delivery fails (the area is a file), so the announcement waits.
  b.board.config("Subject New files\nGroup 1\nAllListName " + b.board.dir / "ALLFILES.TXT\n");
  fs::remove_all(b.board.dir / "msg");
  test::writeFile(b.board.dir / "msg", "not an area");
  const test::RunResult first = b.run("announce");
  ASSERT_EQ(first.status, 1) << first.output;
  ASSERT_EQ(b.queued().size(), 1u) << first.output;

  fs::remove(b.board.dir / "msg");
  test::makeDirs(b.board.dir / "msg");
  test::writeFile(b.board.dir / "msg/1.msg", std::string(190, '\0') + "an older message");
  b.fifo(b.board.dir / "msg/2.msg");
  const test::RunResult again = b.run("announce");
  const std::string said = again.output + again.errors;
  ASSERT_NE(again.status, 128 + SIGKILL) << "still waiting after " << kDeadlineSeconds << " s:\n" << said;
  EXPECT_EQ(again.status, 1) << said;
  EXPECT_NE(said.find(b.board.dir / "msg/2.msg: Is a FIFO"), std::string::npos) << said;
  EXPECT_EQ(b.queued().size(), 1u) << "the announcement waits for the next run";

  // No heraldow is left holding the board: the next run starts at once.
  KindsBoard::letWaitersGo(b.board.dir / "msg/2.msg");
  fs::remove(b.board.dir / "msg/2.msg");
  test::RunOptions options;
  options.cwd = b.board.dir.path();
  options.timeoutSeconds = kDeadlineSeconds;
  options.env["HERALDO_LOCK_WAIT"] = "0";
  const test::RunResult next = test::runProgram(test::heraldoExe(), {"announce"}, options);
  EXPECT_EQ(next.status, 0) << next.output << next.errors;
  EXPECT_EQ(b.queued().size(), 0u) << next.output;
}

}  // namespace
}  // namespace heraldo
