// One run at a time per board: init, announce and filelist lock the board's
// lock file in FilebaseDir; a second run waits for the first, or gives up
// after HERALDO_LOCK_WAIT seconds having changed nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>
#include <vector>

#include "platform/byte_order.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

// Builds one 640-byte record of SYSFILE.DAT; records stand end to end in the file, so every one
// must keep this exact size. The array starts zeroed, so bytes not set here are 0. The fields must
// not run into each other: the path starts at 112 and may take 91 bytes, which ends at 203, just
// where the next number begins.
std::string sysfileRecord(const std::string& description, std::int16_t number, const std::string& downloadPath) {
  std::array<std::uint8_t, 640> r{};
  putText(r.data() + 0, 70, description);
  putU16(r.data() + 70, static_cast<std::uint16_t>(number));
  putText(r.data() + 112, 91, downloadPath);
  putU16(r.data() + 203, 1);
  r[210] = 16;
  putText(r.data() + 235, 298, "AREA" + std::to_string(number));
  // Built from the iterator range, not from a C string, so that the NUL bytes inside the record
  // are kept.
  return std::string(r.begin(), r.end());
}

// Counts the lines that begin with a file's name in a dump of a base.
int timesListed(const std::string& dump, const std::string& name) {
  int n = 0;
  // The line break before the name and the blank after it tie the match to the start of a line.
  // The files' descriptions repeat the name ("A100.ZIP  A file called A100.ZIP"), and that second
  // mention must not count. A name on the very first line has no line break before it and is
  // missed unless the caller puts one in front.
  for (std::size_t at = 0; (at = dump.find("\n" + name + " ", at)) != std::string::npos; ++at) ++n;
  return n;
}

// Each test gets a fresh board in a temporary directory: two file areas, and one *.MSG and one
// Squish area as targets for the announcements. The tests run the real program on it and judge by
// its status, its output and the files it leaves.
class BoardLock : public ::testing::Test {
 protected:
  // Split evenly over the two areas: 60 gives A100.ZIP to A129.ZIP in "one" and B100.ZIP to
  // B129.ZIP in "two". The loops of the checks count through the same names.
  static constexpr int kFiles = 60;

  void SetUp() override {
    // The paths are relative and partly written with backslashes; they count from the directory
    // the program is started in, which heraldo() sets to the board.
    test::writeFile(board("HERALDO.CFG"),
                    "Address 2:245/100\r\nSysop Joe Sysop\r\nTo All\r\nOrigin The Test Board\r\n"
                    "LoraDir lora\r\nFilebaseDir fb\r\nArea msg\\announce\r\nArea $msg\\squish\\base\r\n"
                    "AllListName lists\\ALL.TXT\r\nNewListName lists\\NEW.TXT\r\n"
                    "Subject New files\r\nGroup 1\r\n");
    test::writeFile(board("lora/SYSFILE.DAT"), sysfileRecord("First", 1, "one\\") + sysfileRecord("Second", 2, "two\\"));
    for (const char* area : {"one", "two"}) {
      std::string filesBbs;
      for (int i = 0; i < kFiles / 2; ++i) {
        // The comparison with a std::string compares the text; two plain char pointers would be
        // compared by address.
        const std::string name = std::string(area == std::string("one") ? "A" : "B") + std::to_string(100 + i) + ".ZIP";
        test::writeFile(board("lora/" + std::string(area) + "/" + name), std::string(100, 'z'));
        filesBbs += name + "  A file called " + name + "\r\n";
      }
      test::writeFile(board(std::string("lora/") + area + "/FILES.BBS"), filesBbs);
    }
    // No file is written into these directories here, so they are made by hand. FilebaseDir above
    // all must exist, as heraldo refuses to run without it.
    test::makeDirs(board("fb"));
    test::makeDirs(board("lists"));
    test::makeDirs(board("msg/announce"));
    test::makeDirs(board("msg/squish"));
  }

  std::string board(const std::string& relative) const { return dir / ("board/" + relative); }

  // Runs one command with the board as working directory, which is why messages name the lock file
  // as fb/HERALDO.LCK. The default of 60 seconds lets a run outwait another; 0 makes it give up at
  // once, which keeps the tests of a locked board fast.
  test::RunResult heraldo(const std::string& command, int lockWait = 60) {
    test::RunOptions options;
    options.cwd = dir / "board";
    options.env["HERALDO_LOCK_WAIT"] = std::to_string(lockWait);
    return test::runProgram(test::heraldoExe(), {command}, options);
  }

  // Takes the base relative to the board. A failed dump is reported but its output is still
  // returned, so the counts that follow fail too and show which names are absent.
  std::string dump(const std::string& base) {
    test::RunResult r = test::runProgram(test::msgdumpExe(), {board(base)});
    EXPECT_EQ(r.status, 0) << r.output << r.errors;
    return r.output;
  }

  // Every file of the board stands once in each target area.
  void expectEachFileAnnouncedOnce() {
    const std::string msg = dump("msg/announce");
    const std::string squish = dump("msg/squish/base");
    for (int i = 0; i < kFiles / 2; ++i) {
      for (const char* prefix : {"A", "B"}) {
        const std::string name = prefix + std::to_string(100 + i) + ".ZIP";
        // Exactly one: 0 would be a lost announcement, 2 would mean that both runs took the file
        // for new.
        EXPECT_EQ(timesListed(msg, name), 1) << name << " in the *.MSG area";
        EXPECT_EQ(timesListed(squish, name), 1) << name << " in the Squish area";
      }
    }
  }

  test::TempDir dir;
};

// Both runs must end with status 0: the one that comes second waits for the lock, then finds the
// snapshots already brought up to date and has nothing left to announce.
TEST_F(BoardLock, TwoAnnounceRunsStartedTogetherAnnounceEachFileOnce) {
  // Empty snapshots: every file of the board is new.
  for (const char* name : {"FILEBASE.001", "FILEBASE.002"}) test::writeFile(board(std::string("fb/") + name), "");
  test::RunResult first, second;
  // Each thread writes only its own result, and the results are read only after both joins, so
  // they need no lock of their own.
  std::thread a([&] { first = heraldo("announce"); });
  std::thread b([&] { second = heraldo("announce"); });
  a.join();
  b.join();
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(second.status, 0) << second.output;
  expectEachFileAnnouncedOnce();
}

// Which run gets the lock first is left open; the checks hold for either order.
TEST_F(BoardLock, AnnounceBesideFilelistGivesTheResultsOfOneAfterTheOther) {
  for (const char* name : {"FILEBASE.001", "FILEBASE.002"}) test::writeFile(board(std::string("fb/") + name), "");
  test::RunResult announce, filelist;
  std::thread a([&] { announce = heraldo("announce"); });
  std::thread b([&] { filelist = heraldo("filelist"); });
  a.join();
  b.join();
  EXPECT_EQ(announce.status, 0) << announce.output;
  EXPECT_EQ(filelist.status, 0) << filelist.output;
  expectEachFileAnnouncedOnce();
  const std::string all = test::readFile(board("lists/ALL.TXT"));
  for (int i = 0; i < kFiles / 2; ++i) {
    for (const char* prefix : {"A", "B"}) {
      const std::string name = prefix + std::to_string(100 + i) + ".ZIP";
      // The line break put in front lets a name on the first line of the list count as well.
      EXPECT_EQ(timesListed("\n" + all, name), 1) << name << " in the all-files list";
    }
  }
}

// Holds the board's lock file the way another run would.
class HeldLock {
 public:
  // O_CREAT makes the file if no run has left one yet. The lock belongs to this process, and POSIX
  // drops it as soon as the process closes any descriptor of the file, so a test must not open and
  // close the lock file itself while this object lives.
  explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    // Start and length stay 0, which means the whole file to its end, even when it is empty.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_SETLK fails at once instead of waiting if another process has the lock. Callers must check
    // ok() first, or the test would run against an unlocked board.
    ok_ = fd_ >= 0 && ::fcntl(fd_, F_SETLK, &lock) == 0;
  }
  ~HeldLock() {
    // Closing the descriptor also releases the lock.
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_ = false;
};

// A FilebaseDir that is no directory is named as the setting it is, in the
// host's form, not as a lock file that could not be made.
TEST_F(BoardLock, AFilebaseDirThatIsNoDirectoryIsNamed) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"missing", [&] { fs::remove_all(board("fb")); },
       "FilebaseDir fb/ couldn't be used (No such file or directory); it must be an existing directory.\n"},
      {"a regular file",
       [&] {
         fs::remove_all(board("fb"));
         test::writeFile(board("fb"), "a regular file where the directory belongs");
       },
       "FilebaseDir fb/ couldn't be used (Not a directory); it must be an existing directory.\n"},
  };
  // The cases share one board and build on each other: the second finds fb already gone, which
  // remove_all accepts, and puts a file in its place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.arrange();
    test::RunResult r = heraldo("announce", 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Lock file"), std::string::npos) << r.output;
  }
}

// A run that finds the board locked says once that it waits, and how long.
TEST_F(BoardLock, ARunThatWaitsForTheLockSaysSoOnce) {
  for (const char* name : {"FILEBASE.001", "FILEBASE.002"}) test::writeFile(board(std::string("fb/") + name), "");
  HeldLock held(board("fb/HERALDO.LCK"));
  ASSERT_TRUE(held.ok());
  // A wait of 1 second is the shortest that still makes the run wait; with it the message must use
  // the singular "second".
  test::RunResult r = heraldo("announce", 1);
  EXPECT_EQ(r.status, 1);
  const std::string waiting = "Another heraldo run holds fb/HERALDO.LCK; waiting up to 1 second for it to end.\n";
  const std::size_t at = r.output.find(waiting);
  ASSERT_NE(at, std::string::npos) << r.output;
  // Searching on from one byte past the first match finds a second notice, if the run repeated it
  // while waiting.
  EXPECT_EQ(r.output.find(waiting, at + 1), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("(fb/HERALDO.LCK stayed locked)"), std::string::npos) << r.output;
}

TEST_F(BoardLock, ARunThatFindsTheBoardLockedEndsWithOneLineAndChangesNothing) {
  for (const char* name : {"FILEBASE.001", "FILEBASE.002"}) test::writeFile(board(std::string("fb/") + name), "");
  test::writeFile(board("lists/ALL.TXT"), "the earlier list\r\n");
  HeldLock held(board("fb/HERALDO.LCK"));
  ASSERT_TRUE(held.ok());
  // Listed only after HeldLock has made the lock file, so that HERALDO.LCK is part of the expected
  // names.
  const auto before = test::listDir(board("fb"));
  for (const char* command : {"announce", "filelist", "init"}) {
    test::RunResult r = heraldo(command, 0);
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.output.find("Another heraldo run is working on this board (fb/HERALDO.LCK stayed locked); "
                            "nothing was changed.\n"),
              std::string::npos)
        << command << ": " << r.output;
    EXPECT_EQ(test::listDir(board("fb")), before) << command;
    EXPECT_EQ(test::readFile(board("fb/FILEBASE.001")), "") << command;
    EXPECT_EQ(test::readFile(board("lists/ALL.TXT")), "the earlier list\r\n") << command;
    EXPECT_TRUE(test::listDir(board("msg/announce")).empty()) << command;
  }
}

TEST_F(BoardLock, ALockFileThatCannotBeMadeIsNamed) {
  // A directory at the lock file's name cannot be opened for writing, so the failure comes from
  // the system and not from another run.
  test::makeDirs(board("fb/HERALDO.LCK"));
  test::RunResult r = heraldo("announce", 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Lock file fb/HERALDO.LCK couldn't be created (Is a directory).\n"), std::string::npos)
      << r.output;
}

// What a cleanup does to the lock file while a run holds it.
enum class Cleanup { Deleted, Replaced };

// The first run is held in its delivery by a slow heraldow stand-in (beside
// a copy of heraldo, where heraldo looks first): its announcement is
// committed and queued, heraldow has not stored it yet, and the run holds
// the board. Only the first call waits; later ones go straight through.
class BoardLockCleanup : public BoardLock, public ::testing::WithParamInterface<Cleanup> {
 protected:
  void SetUp() override {
    // The base class must build the board first; the empty snapshots then make all 60 files new,
    // so that there is something to deliver.
    BoardLock::SetUp();
    for (const char* name : {"FILEBASE.001", "FILEBASE.002"}) test::writeFile(board(std::string("fb/") + name), "");
    test::makeDirs(dir / "bin");
    fs::copy_file(test::heraldoExe(), dir / "bin/heraldo");
    fs::permissions(dir / "bin/heraldo", fs::perms::owner_all);
    // mkdir either makes the directory or fails, so one call alone can win; "held" also tells the
    // test that delivery has begun. The loop ends when "go" appears or after 600 rounds of 0.05
    // seconds, about 30 seconds, so a broken test cannot hang. The script sets its own PATH
    // because announce() passes one without mkdir and sleep. exec hands arguments and exit status
    // through to the real heraldow.
    test::writeFile(dir / "bin/heraldow",
                    "#!/bin/sh\n"
                    "PATH=/usr/bin:/bin\n"
                    "if mkdir '" + dir / "held" + "' 2>/dev/null; then\n"
                    "  i=0\n"
                    "  while [ ! -e '" + dir / "go" + "' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                    "fi\n"
                    "exec '" + test::heraldowExe() + "' \"$@\"\n");
    fs::permissions(dir / "bin/heraldow", fs::perms::owner_all);
  }

  test::RunResult announce(int lockWait) {
    test::RunOptions options;
    options.cwd = dir / "board";
    options.env["HERALDO_LOCK_WAIT"] = std::to_string(lockWait);
    options.env["PATH"] = dir / "empty-path";  // heraldow only where the test puts it
    return test::runProgram(dir / "bin/heraldo", {"announce"}, options);
  }

  // Polls up to 600 times 50 ms, about 30 seconds, and returns false if the delivery never began.
  bool waitForHeldDelivery() const {
    for (int i = 0; i < 600 && !test::exists(dir / "held"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return test::exists(dir / "held");
  }

  // Removing the name leaves the open file and its lock with the first run. A file made anew under
  // that name is another file without that lock, so a lock on the name's present file alone would
  // let a second run in.
  void cleanUpLockFile(Cleanup cleanup) {
    const std::string lockFile = board("fb/HERALDO.LCK");
    // Success also shows that the first run had made the file. A failure here leaves this helper
    // only; the calling test goes on and still joins its thread.
    ASSERT_EQ(std::remove(lockFile.c_str()), 0);
    if (cleanup == Cleanup::Replaced) test::writeFile(lockFile, "");
  }
};

TEST_P(BoardLockCleanup, ASecondRunDoesNotWorkOnTheBoardWhileTheFirstHoldsIt) {
  test::RunResult first;
  std::thread a([&] { first = announce(60); });
  const bool held = waitForHeldDelivery();
  // Not an ASSERT yet: leaving the test while the thread is still joinable would end the whole
  // test program. The check follows after the join.
  if (held) {
    cleanUpLockFile(GetParam());
    // The busy run may make a new lock file; it touches nothing else.
    const auto filesBeside = [&] {
      std::vector<std::string> names = test::listDir(board("fb"));
      std::erase(names, "HERALDO.LCK");
      return names;
    };
    const auto before = filesBeside();
    test::RunResult second = announce(0);
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("Another heraldo run is working on this board (fb/HERALDO.LCK stayed locked); "
                                 "nothing was changed.\n"),
              std::string::npos)
        << second.output;
    EXPECT_EQ(filesBeside(), before);
    EXPECT_TRUE(test::listDir(board("msg/announce")).empty());
  }
  // Written even if the delivery was never seen, so that the first run is not kept waiting until
  // the script's own limit.
  test::writeFile(dir / "go", "");
  a.join();
  ASSERT_TRUE(held) << first.output;
  EXPECT_EQ(first.status, 0) << first.output << first.errors;
  expectEachFileAnnouncedOnce();
}

INSTANTIATE_TEST_SUITE_P(LockFile, BoardLockCleanup, ::testing::Values(Cleanup::Deleted, Cleanup::Replaced),
                         [](const ::testing::TestParamInfo<Cleanup>& info) {
                           return info.param == Cleanup::Deleted ? std::string("Deleted") : std::string("Replaced");
                         });

}  // namespace
}  // namespace heraldo
