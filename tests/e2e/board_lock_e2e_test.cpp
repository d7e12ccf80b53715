// One run at a time per board: init, announce and filelist lock the board's
// lock file in FilebaseDir; a second run waits for the first, or gives up
// after HERALDO_LOCK_WAIT seconds having changed nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <regex>
#include <thread>

#include "platform/byte_order.h"
#include "test_support.h"

namespace heraldo {
namespace {

std::string sysfileRecord(const std::string& description, std::int16_t number, const std::string& downloadPath) {
  std::array<std::uint8_t, 640> r{};
  putText(r.data() + 0, 70, description);
  putU16(r.data() + 70, static_cast<std::uint16_t>(number));
  putText(r.data() + 112, 91, downloadPath);
  putU16(r.data() + 203, 1);
  r[210] = 16;
  putText(r.data() + 235, 298, "AREA" + std::to_string(number));
  return std::string(r.begin(), r.end());
}

// Counts the lines that begin with a file's name in a dump of a base.
int timesListed(const std::string& dump, const std::string& name) {
  int n = 0;
  for (std::size_t at = 0; (at = dump.find("\n" + name + " ", at)) != std::string::npos; ++at) ++n;
  return n;
}

class BoardLock : public ::testing::Test {
 protected:
  static constexpr int kFiles = 60;

  void SetUp() override {
    test::writeFile(board("HERALDO.CFG"),
                    "Address 2:245/100\r\nSysop Joe Sysop\r\nTo All\r\nOrigin The Test Board\r\n"
                    "LoraDir lora\r\nFilebaseDir fb\r\nArea msg\\announce\r\nArea $msg\\squish\\base\r\n"
                    "AllListName lists\\ALL.TXT\r\nNewListName lists\\NEW.TXT\r\n"
                    "Subject New files\r\nGroup 1\r\n");
    test::writeFile(board("lora/SYSFILE.DAT"), sysfileRecord("First", 1, "one\\") + sysfileRecord("Second", 2, "two\\"));
    for (const char* area : {"one", "two"}) {
      std::string filesBbs;
      for (int i = 0; i < kFiles / 2; ++i) {
        const std::string name = std::string(area == std::string("one") ? "A" : "B") + std::to_string(100 + i) + ".ZIP";
        test::writeFile(board("lora/" + std::string(area) + "/" + name), std::string(100, 'z'));
        filesBbs += name + "  A file called " + name + "\r\n";
      }
      test::writeFile(board(std::string("lora/") + area + "/FILES.BBS"), filesBbs);
    }
    test::makeDirs(board("fb"));
    test::makeDirs(board("lists"));
    test::makeDirs(board("msg/announce"));
    test::makeDirs(board("msg/squish"));
  }

  std::string board(const std::string& relative) const { return dir / ("board/" + relative); }

  test::RunResult heraldo(const std::string& command, int lockWait = 60) {
    test::RunOptions options;
    options.cwd = dir / "board";
    options.env["HERALDO_LOCK_WAIT"] = std::to_string(lockWait);
    return test::runProgram(test::heraldoExe(), {command}, options);
  }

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
        EXPECT_EQ(timesListed(msg, name), 1) << name << " in the *.MSG area";
        EXPECT_EQ(timesListed(squish, name), 1) << name << " in the Squish area";
      }
    }
  }

  test::TempDir dir;
};

TEST_F(BoardLock, TwoAnnounceRunsStartedTogetherAnnounceEachFileOnce) {
  // Empty snapshots: every file of the board is new.
  for (const char* name : {"FILEBASE.001", "FILEBASE.002"}) test::writeFile(board(std::string("fb/") + name), "");
  test::RunResult first, second;
  std::thread a([&] { first = heraldo("announce"); });
  std::thread b([&] { second = heraldo("announce"); });
  a.join();
  b.join();
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(second.status, 0) << second.output;
  expectEachFileAnnouncedOnce();
}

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
      EXPECT_EQ(timesListed("\n" + all, name), 1) << name << " in the all-files list";
    }
  }
}

// Holds the board's lock file the way another run would.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ok_ = fd_ >= 0 && ::fcntl(fd_, F_SETLK, &lock) == 0;
  }
  ~HeldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return ok_; }

 private:
  int fd_;
  bool ok_ = false;
};

TEST_F(BoardLock, ARunThatFindsTheBoardLockedEndsWithOneLineAndChangesNothing) {
  for (const char* name : {"FILEBASE.001", "FILEBASE.002"}) test::writeFile(board(std::string("fb/") + name), "");
  test::writeFile(board("lists/ALL.TXT"), "the earlier list\r\n");
  HeldLock held(board("fb/HERALDO.LCK"));
  ASSERT_TRUE(held.ok());
  const auto before = test::listDir(board("fb"));
  for (const char* command : {"announce", "filelist", "init"}) {
    test::RunResult r = heraldo(command, 0);
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.output.find("Another heraldo run is working on this board (fb\\HERALDO.LCK stayed locked); "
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
  std::remove(board("fb").c_str());
  test::writeFile(board("fb"), "a regular file where the directory belongs");
  test::RunResult r = heraldo("announce", 0);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("Lock file fb\\HERALDO.LCK couldn't be created (Not a directory).\n"), std::string::npos)
      << r.output;
}

}  // namespace
}  // namespace heraldo
