// The tosser's list: each tag once, appended to and never rewritten, whole
// when several writers append at once.
#include "announce/tosser_list.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>

#include "announce/tosser_notice.h"
#include "test_support.h"

namespace heraldo {
namespace {

TEST(TosserList, EachTagOnceWhateverItsCaseAndOtherLinesKept) {
  test::TempDir dir;
  const std::string path = dir / "echotoss.log";
  ASSERT_TRUE(appendTossTags(path, {"FILES", "NEWS", "files"}));
  EXPECT_EQ(test::readFile(path), "FILES\nNEWS\n");
  ASSERT_TRUE(appendTossTags(path, {"News", "FILES"}));
  EXPECT_EQ(test::readFile(path), "FILES\nNEWS\n");

  // Lines of others (CR LF, blanks, a last line without its end) are kept as
  // they are; the new tags follow on lines of their own.
  const std::string others = "OTHER.ECHO\r\n  files  \r\nLAST";
  test::writeFile(path, others);
  ASSERT_TRUE(appendTossTags(path, {"FILES", "JAM_ECHO", "last"}));
  EXPECT_EQ(test::readFile(path), others + "\nJAM_ECHO\n");
  ASSERT_TRUE(appendTossTags(path, {}));
  EXPECT_EQ(test::readFile(path), others + "\nJAM_ECHO\n");
}

TEST(TosserList, AFileThatCannotBeWrittenIsAFailureWithItsReason) {
  test::TempDir dir;
  test::writeFile(dir / "plain", "x");
  Status status = appendTossTags(dir / "plain/echotoss.log", {"FILES"});
  EXPECT_FALSE(status);
  EXPECT_EQ(status.code(), kErrEchoTossLogWrite);
  EXPECT_EQ(status.message(), "EchoTossLog " + dir / "plain/echotoss.log" +
                                  " couldn't be written: Not a directory.\n");
  Status full = appendTossTags("/dev/full", {"FILES"});
  EXPECT_FALSE(full);
}

// Several processes append overlapping tags at the same moment, many times:
// every line is a whole tag and every tag is there exactly once.
TEST(TosserList, StaysWholeWhenWritersAppendAtOnce) {
  test::TempDir dir;
  const std::string path = dir / "echotoss.log";
  constexpr int kWriters = 6, kRounds = 40;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    if (pid == 0) {
      for (int r = 0; r < kRounds; ++r) {
        std::vector<std::string> tags = {"AREA" + std::to_string(r), "AREA" + std::to_string(r + 1),
                                         "WRITER" + std::to_string(w) + "_" + std::to_string(r)};
        if (!appendTossTags(path, tags)) _exit(1);
      }
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string contents = test::readFile(path);
  ASSERT_FALSE(contents.empty());
  EXPECT_EQ(contents.back(), '\n');
  std::map<std::string, int> seen;
  std::size_t at = 0;
  while (at < contents.size()) {
    std::size_t end = contents.find('\n', at);
    ++seen[contents.substr(at, end - at)];
    at = end + 1;
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kRounds + 1 + kWriters * kRounds));
  for (const auto& [tag, count] : seen) {
    EXPECT_EQ(count, 1) << tag;
    EXPECT_TRUE(tag.starts_with("AREA") || tag.starts_with("WRITER")) << tag;
  }
}

TEST(TellTosser, ListsTaggedAreasWarnsOfUntaggedOnesAndTouchesTheFlag) {
  test::TempDir dir;
  Config config;
  config.echoTossLog = dir / "echotoss.log";
  config.semaphore = dir / "heraldo.flg";
  MessageArea tagged{"!jam/files", {}, "FILES"}, untagged{"msg", {}, ""};
  testing::internal::CaptureStdout();
  const TosserNotice told = tellTosser(config, {&tagged, &untagged});
  EXPECT_TRUE(told.list && told.semaphore);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Area msg has no Tag: it is not listed in EchoTossLog.\n");
  EXPECT_EQ(test::readFile(dir / "echotoss.log"), "FILES\n");
  EXPECT_TRUE(test::exists(dir / "heraldo.flg"));

  // Nothing handed over: neither file is made.
  test::TempDir quiet;
  config.echoTossLog = quiet / "echotoss.log";
  config.semaphore = quiet / "heraldo.flg";
  const TosserNotice none = tellTosser(config, {});
  EXPECT_TRUE(none.list && none.semaphore);
  EXPECT_TRUE(test::listDir(quiet.path()).empty());

  // Files that cannot be written: a line each, and each failure.
  test::writeFile(dir / "plain", "");
  config.echoTossLog = dir / "plain/echotoss.log";
  config.semaphore = dir / "plain/heraldo.flg";
  testing::internal::CaptureStdout();
  const TosserNotice failed = tellTosser(config, {&tagged});
  EXPECT_EQ(failed.list.code(), kErrEchoTossLogWrite);
  EXPECT_EQ(failed.semaphore.code(), kErrSemaphoreTouch);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("EchoTossLog " + dir / "plain/echotoss.log" + " couldn't be written"),
            std::string::npos) << out;
  EXPECT_NE(out.find("Semaphore " + dir / "plain/heraldo.flg" + " couldn't be touched"),
            std::string::npos) << out;
}

// The list is read block by block: lines that cross a block's end, lines
// far longer than any tag, and a list ending inside a line are all taken as
// a whole list would be.
TEST(TosserList, LongListsAreReadInBlocksWithTheSameOutcome) {
  test::TempDir dir;
  const std::string log = dir / "echotoss.log";
  const std::string filler(65536 - 3, 'x');
  struct Case {
    const char* what;
    std::string before;
    std::string after;  // what the list holds then
  } cases[] = {
      {"a tag across the first block's end", filler + "\nFILES\n", filler + "\nFILES\nNEWS\n"},
      {"a tag after a line longer than a block", std::string(200000, 'y') + "\nnews\r\n",
       std::string(200000, 'y') + "\nnews\r\nFILES\n"},
      {"a long line ending in a tag is no tag", std::string(70000, ' ') + "x FILES\n",
       std::string(70000, ' ') + "x FILES\nFILES\nNEWS\n"},
      {"ends inside a line", filler + "\nFILES", filler + "\nFILES\nNEWS\n"},
      {"ends inside a long line", filler + "zzzz", filler + "zzzz\nFILES\nNEWS\n"},
  };
  for (const Case& c : cases) {
    test::writeFile(log, c.before);
    ASSERT_TRUE(appendTossTags(log, {"FILES", "NEWS", "files"})) << c.what;
    EXPECT_TRUE(test::readFile(log) == c.after) << c.what;
  }
}

}  // namespace
}  // namespace heraldo
