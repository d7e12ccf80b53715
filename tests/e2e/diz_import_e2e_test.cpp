// heraldo announce with DizImport on a small board: uploads without a
// FILES.BBS line, packed at test time by the real archivers, get their line
// from FILE_ID.DIZ or DESC.SDI and are announced once; files that are still
// arriving wait; files that give no description wait and are counted; a
// hostile archive is told and changes nothing; FILES.BBS only grows, in its
// own line ends; a run killed after the append announces the file once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "msgbase/area_reader.h"
#include "platform/ascii_case.h"
#include "test_board.h"
#include "test_messages.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

// The archiver's path along PATH; empty when it is not installed.
std::string toolPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return dir + "/" + name;
  return {};
}

// How one archiver packs members at the top level of a new archive.
struct Archiver {
  std::string tool;       // program name
  std::string extension;  // of the archives it makes
  std::vector<std::string> args(const std::string& archive, const std::vector<std::string>& members) const {
    std::vector<std::string> a;
    if (tool == "zip") a = {"-q", "-X", archive};
    else if (tool == "7zz") a = {"a", "-bd", "-y", archive};
    else if (tool == "tar") a = {"-czf", archive};
    else a = {"a", "-y", archive};  // arj
    a.insert(a.end(), members.begin(), members.end());
    return a;
  }
};

const Archiver kZip{"zip", "ZIP"};
const Archiver k7z{"7zz", "7Z"};
const Archiver kArj{"arj", "ARJ"};
const Archiver kTar{"tar", "TGZ"};

constexpr std::time_t kAnHourAgo = 3600;

class DizImport : public ::testing::Test {
 protected:
  void SetUp() override {
    board.sysfile({test::boardArea("UPLOADS", 1, board.dir / "files/up/")});
    test::makeDirs(board.dir / "files/up");
    configure("DizImport\n");
    ASSERT_EQ(board.run("init").status, 0);
  }

  void configure(const std::string& settings) { board.config(settings + "Subject New files\nGroup 1\n"); }

  // Packs `members` (name, contents) with the archiver into files/<area>/<name>,
  // dated an hour ago; false when the archiver is missing.
  bool pack(const Archiver& archiver, const std::string& name, const std::map<std::string, std::string>& members,
            const std::string& area = "up") {
    // 7-Zip is 7zz in Debian's 7zip, 7z in p7zip.
    const std::string tool = archiver.tool == "7zz" && toolPath("7zz").empty() ? toolPath("7z") : toolPath(archiver.tool);
    if (tool.empty()) return false;
    test::TempDir source;
    std::vector<std::string> names;
    for (const auto& [member, contents] : members) {
      test::writeFile(source / member, contents);
      names.push_back(member);
    }
    const std::string archive = board.dir / ("files/" + area + "/" + name);
    test::RunOptions options;
    options.cwd = source.path();
    test::RunResult packed = test::runProgram(tool, archiver.args(archive, names), options);
    EXPECT_EQ(packed.status, 0) << archiver.tool << ": " << packed.output << packed.errors;
    EXPECT_TRUE(test::exists(archive)) << archive;
    test::setMtime(archive, std::time(nullptr) - kAnHourAgo);
    return true;
  }

  std::string filesBbs(const std::string& area = "up") { return test::readFile(board.dir / ("files/" + area + "/FILES.BBS")); }

  std::vector<StoredMessage> messages() { return test::readBack(AreaType::Msg, board.dir / "msg"); }

  // How often `text` occurs in all messages.
  int occurrences(const std::string& text) {
    int n = 0;
    for (const StoredMessage& m : messages())
      for (std::size_t at = m.text.find(text); at != std::string::npos; at = m.text.find(text, at + 1)) ++n;
    return n;
  }

  // Every file below files/ with its contents, FILES.BBS files left out.
  std::map<std::string, std::string> areaFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(board.dir / "files"))
      if (entry.is_regular_file() && entry.path().filename() != "FILES.BBS")
        files[entry.path().string()] = test::readFile(entry.path().string());
    return files;
  }

  test::Board board;
};

const std::string kIndent(29, ' ');

// Each archiver's archive gives its description; the name of the member is
// found without regard to case, and FILE_ID.DIZ is taken before DESC.SDI.
struct ArchiveCase {
  const Archiver* archiver;
  std::string name;
  std::map<std::string, std::string> members;
  std::vector<std::string> lines;  // the description as FILES.BBS gets it
};

class DizArchives : public DizImport, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(DizArchives, AnUploadGetsItsLineIsAnnouncedOnceAndNotAgain) {
  const ArchiveCase& c = GetParam();
  if (!pack(*c.archiver, c.name, c.members)) GTEST_SKIP() << c.archiver->tool << " is not installed";
  test::RunResult first = board.run("announce");
  ASSERT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("UPLOADS      ... 1 File announced"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("No new file waits for a description.\n"), std::string::npos) << first.output;

  std::string expected = c.name + " " + c.lines[0] + "\r\n";  // a new FILES.BBS: the board's CR LF
  for (std::size_t i = 1; i < c.lines.size(); ++i) expected += " |" + c.lines[i] + "\r\n";
  EXPECT_EQ(filesBbs(), expected);

  std::string entry = c.lines[0] + "\r";
  for (std::size_t i = 1; i < c.lines.size(); ++i) entry += kIndent + c.lines[i] + "\r";
  EXPECT_EQ(occurrences(upperCase(c.name)), 1);  // the lists show names in upper case
  EXPECT_EQ(occurrences(entry), 1) << (messages().empty() ? "" : messages()[0].text);

  test::RunResult second = board.run("announce");
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_NE(second.output.find("UPLOADS      ... 0 Files announced"), std::string::npos) << second.output;
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(filesBbs(), expected);
}

const std::string kPayload(3000, 'p');

INSTANTIATE_TEST_SUITE_P(
    Archivers, DizArchives,
    ::testing::Values(
        ArchiveCase{&kZip, "NEWTOOL.ZIP", {{"FILE_ID.DIZ", "A new tool\r\nfor the board\r\n"}, {"TOOL.EXE", kPayload}},
                    {"A new tool", "for the board"}},
        ArchiveCase{&kZip, "lower.zip", {{"file_id.diz", "Named in lower case\n"}, {"README", kPayload}},
                    {"Named in lower case"}},
        ArchiveCase{&kZip, "BOTH.ZIP", {{"DESC.SDI", "The short one"}, {"FILE_ID.DIZ", "The DIZ one\r\n"}},
                    {"The DIZ one"}},
        ArchiveCase{&kZip, "SDI.ZIP", {{"DESC.SDI", "Only a DESC.SDI\r\n"}, {"DATA.BIN", kPayload}},
                    {"Only a DESC.SDI"}},
        ArchiveCase{&k7z, "SEVEN.7Z", {{"FILE_ID.DIZ", "Packed by 7-Zip\r\n  second line\r\n"}, {"DATA.BIN", kPayload}},
                    {"Packed by 7-Zip", "  second line"}},
        ArchiveCase{&kTar, "UNIXY.TGZ", {{"file_id.diz", "A gzipped tar\n"}, {"data.bin", kPayload}},
                    {"A gzipped tar"}}),
    [](const ::testing::TestParamInfo<ArchiveCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == '.') ch = '_';
      return name;
    });

// The archive reader knows no ARJ: such an upload is no archive to it and
// waits for its line, counted, as any file without a description.
TEST_F(DizImport, AnArjUploadWaitsForItsLine) {
  if (!pack(kArj, "OLDIE.ARJ", {{"FILE_ID.DIZ", "An ARJ archive\r\n"}, {"DATA.BIN", kPayload}}))
    GTEST_SKIP() << "arj is not installed";
  test::RunResult run = board.run("announce");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("1 new file waits for a description: UPLOADS (1).\n"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("OLDIE.ARJ"), std::string::npos) << run.output;
  EXPECT_FALSE(test::exists(board.dir / "files/up/FILES.BBS"));
  EXPECT_TRUE(messages().empty());
}

TEST_F(DizImport, AFileInsideTheSettleTimeWaitsForALaterRun) {
  if (!pack(kZip, "FRESH.ZIP", {{"FILE_ID.DIZ", "Still arriving\r\n"}})) GTEST_SKIP() << "zip is not installed";
  test::setMtime(board.dir / "files/up/FRESH.ZIP", std::time(nullptr) - 60);  // a minute ago
  test::RunResult early = board.run("announce");
  EXPECT_EQ(early.status, 0) << early.output;
  EXPECT_NE(early.output.find("1 new file waits for a description: UPLOADS (1).\n"), std::string::npos)
      << early.output;
  EXPECT_FALSE(test::exists(board.dir / "files/up/FILES.BBS"));
  EXPECT_TRUE(messages().empty());

  test::setMtime(board.dir / "files/up/FRESH.ZIP", std::time(nullptr) - 6 * 60);
  test::RunResult later = board.run("announce");
  EXPECT_EQ(later.status, 0) << later.output;
  EXPECT_EQ(filesBbs(), "FRESH.ZIP Still arriving\r\n");
  EXPECT_EQ(occurrences("FRESH.ZIP"), 1);
  EXPECT_EQ(occurrences("Still arriving\r"), 1);
}

TEST_F(DizImport, TheLinesGoInTheFilesLineEndsAfterItsLastLine) {
  const struct {
    std::string area;
    std::string before;
    std::string appended;
  } cases[] = {
      {"crlf", "OLD.ZIP Old file\r\n", "NEW.ZIP New file\r\n |two\r\n"},
      {"lf", "OLD.ZIP Old file\n", "NEW.ZIP New file\n |two\n"},
      {"noend", "OLD.ZIP Old file\r\n | more", "\r\nNEW.ZIP New file\r\n |two\r\n"},
      {"noendlf", "OLD.ZIP Old file\n | more", "\nNEW.ZIP New file\n |two\n"},
  };
  std::vector<AreaRecord> areas;
  std::int16_t number = 1;
  for (const auto& c : cases) {
    areas.push_back(test::boardArea(c.area, number++, board.dir / ("files/" + c.area + "/")));
    board.file(c.area + "/OLD.ZIP");
    test::writeFile(board.dir / ("files/" + c.area + "/FILES.BBS"), c.before);
  }
  board.sysfile(areas);
  ASSERT_EQ(board.run("init").status, 0);
  for (const auto& c : cases)
    if (!pack(kZip, "NEW.ZIP", {{"FILE_ID.DIZ", "New file\r\ntwo\r\n"}}, c.area)) GTEST_SKIP() << "zip is not installed";
  test::RunResult run = board.run("announce");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const auto& c : cases) EXPECT_EQ(filesBbs(c.area), c.before + c.appended) << c.area;
  EXPECT_EQ(occurrences("NEW.ZIP"), 4);
  EXPECT_EQ(occurrences("New file\r" + kIndent + "two\r"), 4);
}

// Files that give no description, next to one that does: each waits and is
// counted, a hostile archive is told in one line, the run goes on in
// bounded time, and nothing but FILES.BBS gets the described file's line.
TEST_F(DizImport, FilesWithoutADescriptionWaitAndHostileArchivesChangeNothing) {
  if (!pack(kZip, "GOOD.ZIP", {{"FILE_ID.DIZ", "Good one\r\n"}})) GTEST_SKIP() << "zip is not installed";
  board.file("up/PLAIN.TXT", 5000);
  // A zip cut short inside its description member (text that does not
  // compress, so that the cut falls inside it).
  std::mt19937 random(22);
  std::string noise;
  for (int i = 0; i < 20000; ++i) noise += static_cast<char>('!' + random() % 90);
  ASSERT_TRUE(pack(kZip, "TRUNC.ZIP", {{"FILE_ID.DIZ", noise}}));
  const std::string truncated = test::readFile(board.dir / "files/up/TRUNC.ZIP").substr(0, 300);
  test::writeFile(board.dir / "files/up/TRUNC.ZIP", truncated);
  // A description member that inflates to 100 MB.
  ASSERT_TRUE(pack(kZip, "BOMB.ZIP", {{"FILE_ID.DIZ", std::string(100 << 20, 'b')}}));
  // No archive at all, dressed as one.
  test::writeFile(board.dir / "files/up/FAKE.ZIP", "PK\x03\x04 this is no zip archive at all");
  for (const std::string name : {"PLAIN.TXT", "TRUNC.ZIP", "FAKE.ZIP"})
    test::setMtime(board.dir / ("files/up/" + name), std::time(nullptr) - kAnHourAgo);
  const auto before = areaFiles();

  test::RunOptions options;
  options.cwd = board.dir.path();
  options.timeoutSeconds = 60;
  const auto began = std::chrono::steady_clock::now();
  test::RunResult run = test::runProgram(test::heraldoExe(), {"announce"}, options);
  const auto took = std::chrono::steady_clock::now() - began;
  EXPECT_LT(took, std::chrono::seconds(60)) << "the run was stopped by the test's deadline";
  EXPECT_NE(run.output.find("UPLOADS      ... "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("1 File announced"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("4 new files wait for a description: UPLOADS (4).\n"), std::string::npos) << run.output;
  // A plain file is no failure; a hostile archive is named at most once.
  EXPECT_EQ(run.output.find("PLAIN.TXT"), std::string::npos) << run.output;
  for (const std::string name : {"TRUNC.ZIP", "BOMB.ZIP", "FAKE.ZIP"}) {
    const std::size_t first = run.output.find(name);
    if (first != std::string::npos) {
      EXPECT_EQ(run.output.find(name, first + 1), std::string::npos) << run.output;
    }
  }
  // Each hostile archive is named with its reason; the plain file is not.
  for (const std::string name : {"TRUNC.ZIP", "BOMB.ZIP", "FAKE.ZIP"})
    EXPECT_NE(run.output.find(name + ": no description could be read from the archive ("), std::string::npos)
        << name << run.output;
  EXPECT_NE(run.output.find("BOMB.ZIP: no description could be read from the archive (the description is longer "
                            "than 64 KiB)"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.status, 1) << run.output;

  EXPECT_EQ(filesBbs(), "GOOD.ZIP Good one\r\n");
  EXPECT_EQ(areaFiles(), before);
  EXPECT_EQ(occurrences("GOOD.ZIP"), 1);
  for (const std::string name : {"PLAIN.TXT", "TRUNC.ZIP", "BOMB.ZIP", "FAKE.ZIP"}) EXPECT_EQ(occurrences(name), 0);

  // The next run tries them again, and still announces nothing twice.
  test::RunResult again = test::runProgram(test::heraldoExe(), {"announce"}, options);
  EXPECT_NE(again.output.find("0 Files announced"), std::string::npos) << again.output;
  EXPECT_NE(again.output.find("4 new files wait for a description: UPLOADS (4).\n"), std::string::npos) << again.output;
  EXPECT_EQ(filesBbs(), "GOOD.ZIP Good one\r\n");
  EXPECT_EQ(occurrences("GOOD.ZIP"), 1);
}

// A run killed once it has appended a line, before it has committed the
// announcement: the next run finds the line, announces each file once from
// it, and appends no second line.
TEST_F(DizImport, ARunKilledAfterTheAppendAnnouncesEachFileOnceFromItsLine) {
  constexpr int kUploads = 12;
  std::vector<std::string> names;
  for (int i = 0; i < kUploads; ++i) {
    const std::string name = "UP" + std::to_string(10 + i) + ".ZIP";
    if (!pack(kZip, name, {{"FILE_ID.DIZ", "Upload number " + std::to_string(10 + i) + "\r\n"}}))
      GTEST_SKIP() << "zip is not installed";
    names.push_back(name);
  }
  const std::string list = board.dir / "files/up/FILES.BBS";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setpgid(0, 0);
    if (::chdir(board.dir.path().c_str()) != 0) ::_exit(127);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string exe = test::heraldoExe();
    ::execl(exe.c_str(), "heraldo", "announce", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid, pid);
  // Killed as soon as the first line is on the disk; a run that has ended
  // by then is killed by nothing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  bool ended = false;
  while (!(test::exists(list) && !test::readFile(list).empty())) {
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (!ended) {
    ::kill(-pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  ASSERT_FALSE(ended) << "the run ended before the kill";
  // Killed between the append and the commit: nothing is queued or stored.
  for (const std::string& entry : test::listDir(board.dir / "fb")) EXPECT_FALSE(entry.starts_with("QUEUED.")) << entry;
  EXPECT_TRUE(messages().empty());
  const std::string appended = test::readFile(list);
  EXPECT_EQ(appended.substr(0, names[0].size() + 1), names[0] + " ");

  test::RunResult next = board.run("announce");
  ASSERT_EQ(next.status, 0) << next.output;
  EXPECT_NE(next.output.find(std::to_string(kUploads) + " Files announced"), std::string::npos) << next.output;
  const std::string lines = test::readFile(list);
  EXPECT_EQ(lines.substr(0, appended.size()), appended);  // the killed run's lines stay as they were
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(occurrences(name), 1);
    std::size_t count = 0;
    for (std::size_t at = lines.find(name + " "); at != std::string::npos; at = lines.find(name + " ", at + 1)) ++count;
    EXPECT_EQ(count, 1u);
  }
  test::RunResult third = board.run("announce");
  EXPECT_NE(third.output.find("0 Files announced"), std::string::npos) << third.output;
  EXPECT_EQ(test::readFile(list), lines);
}

// heraldo check names every area whose FILES.BBS cannot take descriptions,
// and only with DizImport.
TEST_F(DizImport, CheckNamesTheFilesListsThatCannotTakeADescription) {
  const std::string d = board.dir.path();
  board.sysfile({test::boardArea("UPLOADS", 1, d + "/files/up/"), test::boardArea("GONE", 2, d + "/files/gone/"),
                 test::boardArea("KIND", 3, d + "/files/kind/"), test::boardArea("MARK", 4, d + "/files/mark/"),
                 test::boardArea("CDROM", 5, d + "/files/cd/", 1, 64, 1)});
  test::makeDirs(d + "/files/kind/FILES.BBS");
  test::writeFile(d + "/files/mark/FILES.BBS", "A.ZIP a\r\n\x1A");
  const std::string problems =
      "\nDizImport: FILES.BBS of area GONE (area 2) " + d + "/files/gone/FILES.BBS: its directory " + d +
      "/files/gone does not exist.\n"
      "DizImport: FILES.BBS of area KIND (area 3) " + d + "/files/kind/FILES.BBS is a directory, not a regular file.\n"
      "DizImport: FILES.BBS of area MARK (area 4) " + d + "/files/mark/FILES.BBS holds an end-of-file mark (Ctrl-Z): "
      "descriptions appended after it would not be read.\n"
      "3 problems found.\n";
  test::RunResult on = board.run("check");
  EXPECT_EQ(on.status, 1) << on.output;
  EXPECT_NE(on.output.find(problems), std::string::npos) << on.output;
  EXPECT_EQ(on.output.find("UPLOADS (area 1) " + d), std::string::npos) << on.output;  // a missing FILES.BBS is made
  EXPECT_EQ(on.output.find("CDROM (area 5) " + d), std::string::npos) << on.output;    // never announced

  configure("");
  test::RunResult off = board.run("check");
  EXPECT_EQ(off.output.find("DizImport"), std::string::npos) << off.output;
}

TEST_F(DizImport, OffTheBoardsFilesAreOnlyRead) {
  configure("");
  if (!pack(kZip, "NEWTOOL.ZIP", {{"FILE_ID.DIZ", "A new tool\r\n"}})) GTEST_SKIP() << "zip is not installed";
  test::RunResult run = board.run("announce");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("description"), std::string::npos) << run.output;
  EXPECT_FALSE(test::exists(board.dir / "files/up/FILES.BBS"));
  EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace heraldo
