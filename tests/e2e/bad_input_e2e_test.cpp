// heraldo and heraldow on hostile or odd input, as a sysop might meet it:
// numbers out of range, inputs that never end or are no files, links
// planted at the names of work files, a damaged snapshot, a search without
// input, old Macintosh line ends, area paths that name no area, and a *.MSG
// area without a number left. Each refusal is one clear line and status 1,
// and leaves every file of the board as it was; the cases that are no
// error do their work without harm.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "test_board.h"
#include "platform/text_file.h"
#include "test_support.h"

namespace heraldo {
namespace {

namespace fs = std::filesystem;

// What a run may leave behind without changing the board: the section files
// it rewrites every run, and the hand-off file it keeps at a fatal stop.
bool isWorkFile(const fs::path& relative) {
  const std::string name = relative.filename().string();
  return name == "TEMP.INF" || name == "NTEMP.INF" ||
         (relative.parent_path().empty() && name.starts_with("heraldo-") && name.ends_with(".tmp"));
}

// Every entry below the board: regular files by their bytes, anything else
// (a pipe, a link, a directory) by its kind and link target.
using State = std::map<std::string, std::string>;

State boardState(const std::string& root) {
  State state;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path relative = fs::relative(entry.path(), root);
    if (isWorkFile(relative)) continue;
    const fs::file_status status = entry.symlink_status();
    if (fs::is_symlink(status))
      state[relative.string()] = "link to " + fs::read_symlink(entry.path()).string();
    else if (fs::is_regular_file(status))
      state[relative.string()] = test::readFile(entry.path().string());
    else
      state[relative.string()] = "kind " + std::to_string(static_cast<int>(status.type()));
  }
  return state;
}

// A board with one area: FOO.ZIP known to its snapshot, NEW.ZIP waiting to
// be announced, a list and an earlier search result.
class BadInput {
 public:
  BadInput() {
    board.sysfile({test::boardArea("UTILS", 1, board.dir / "files/")});
    config(board.dir / "msg");
    board.file("FOO.ZIP");
    filesBbs("FOO.ZIP The first tool\r\n");
    test::RunResult init = board.run("init");
    EXPECT_EQ(init.status, 0) << init.output;
    board.file("NEW.ZIP", 3000);
    filesBbs("FOO.ZIP The first tool\r\nNEW.ZIP The second tool\r\n");
    test::writeFile(board.dir / "ALLFILES.TXT", "FOO.ZIP   1k  01-01-24  The first tool\r\n");
    test::writeFile(board.dir / "RESULT.TXT", "results of an earlier search\r\n");
  }

  // HERALDO.CFG: system lines (7), the one message area, one group (lines 8
  // and 9), then `extra` from line 10 on.
  void config(const std::string& area, const std::string& extra = "") {
    const std::string d = board.dir.path();
    test::writeFile(board.dir / "HERALDO.CFG",
                    "Address 2:245/100\nSysop Joe Sysop\nTo All\nOrigin Test Board\n"
                    "LoraDir " + d + "/lora\nFilebaseDir " + d + "/fb\nArea " + area + "\n" +
                        "Subject New files\nGroup 1\n" + extra +
                        "AllListName " + d + "/ALLFILES.TXT\nNewListName " + d + "/NEWFILES.TXT\n"
                        "ResultFile " + d + "/RESULT.TXT\n");
  }
  void filesBbs(const std::string& text) { test::writeFile(board.dir / "files/FILES.BBS", text); }
  void replaceWithFifo(const std::string& path) {
    fs::remove_all(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
  }
  std::string msgFilesText() {
    std::string all;
    for (const std::string& name : test::listDir(board.dir / "msg"))
      all += test::readFile(board.dir / ("msg/" + name));
    return all;
  }

  test::Board board;
};

struct Case {
  const char* what;
  std::function<void(BadInput&)> arrange;
  std::string command;
  std::string input;     // standard input
  std::string expected;  // in standard output or error; "@" stands for the board's directory
  int status;
  // What must hold afterwards; none: the board is exactly as it was.
  std::function<void(BadInput&, const State& before)> check;
};

// heraldow refused the messages: they wait in the queue, so that the next
// announce stores them once the area is mended, and the snapshot counts the
// files as queued; nothing else changed, no other file appeared.
void keptForHeraldow(BadInput& b, const State& before) {
  State now = boardState(b.board.dir.path()), was = before;
  now.erase("fb/FILEBASE.001");
  was.erase("fb/FILEBASE.001");
  EXPECT_EQ(now.erase("fb/QUEUED.1"), 1u);
  EXPECT_EQ(now, was);
}

// A line one byte over the bound, of NULs (as /dev/zero would give).
std::string longLine() { return std::string(kMaxTextLine + 1, '\0'); }

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

const Case kCases[] = {
    // 1. Numbers out of range in HERALDO.CFG.
    {"address parts beyond every field", [](BadInput& b) { b.config(b.board.dir / "msg", "Address 99999999999999999999:4294967296/-5\n"); },
     "announce", "", "Config file error in line 10:Illegal adress format.\n", 1, nullptr},
    {"address parts one beyond 16 bits", [](BadInput& b) { b.config(b.board.dir / "msg", "Address 65536:65536/65536\n"); },
     "announce", "", "Config file error in line 10:Illegal adress format.\n", 1, nullptr},
    {"aka of zone 0", [](BadInput& b) { b.config(b.board.dir / "msg", "Aka 0:245/100\n"); },
     "announce", "", "Config file error in line 10:Illegal adress format.\n", 1, nullptr},
    {"newfilesdays beyond 255", [](BadInput& b) { b.config(b.board.dir / "msg", "NewFilesDays 256\n"); },
     "filelist", "", "Config file error in line 10:NewFilesDays needs numeric argument.\n", 1, nullptr},
    {"group number beyond 16 bits", [](BadInput& b) { b.config(b.board.dir / "msg", "Group 1 70000\n"); },
     "announce", "", "Config file error in line 10:Must specify at least one group.\n", 1, nullptr},

    // 2. Lines that never end, inputs that are no files.
    {"header that is a device", [](BadInput& b) { b.config(b.board.dir / "msg", "Header /dev/zero\n"); },
     "announce", "", "/dev/zero is a character device, not a regular file.\n", 1, nullptr},
    {"header whose line never ends",
     [](BadInput& b) {
       test::writeFile(b.board.dir / "HEADER.TXT", "Hello\r\n" + longLine());
       b.config(b.board.dir / "msg", "Header " + b.board.dir / "HEADER.TXT\n");
     },
     "announce", "", "Line 2 of @/HEADER.TXT is longer than 1048576 bytes.\n", 1, nullptr},
    {"configuration line of NULs",
     [](BadInput& b) {
       b.config(b.board.dir / "msg", longLine() + "\n");
     },
     "announce", "", "Config file error in line 10:The line is longer than 1048576 bytes.\n", 1, nullptr},
    {"configuration file that is a pipe", [](BadInput& b) { b.replaceWithFifo(b.board.dir / "HERALDO.CFG"); },
     "announce", "", "HERALDO.CFG is a FIFO, not a regular file.\n", 1, nullptr},
    {"configuration file that is a directory",
     [](BadInput& b) {
       fs::remove(b.board.dir / "HERALDO.CFG");
       test::makeDirs(b.board.dir / "HERALDO.CFG");
     },
     "filelist", "", "HERALDO.CFG is a directory, not a regular file.\n", 1, nullptr},
    {"FILES.BBS that is a pipe", [](BadInput& b) { b.replaceWithFifo(b.board.dir / "files/FILES.BBS"); },
     "announce", "", "@/files/FILES.BBS is a FIFO, not a regular file.\n", 1, nullptr},
    {"FILES.BBS whose line never ends",
     [](BadInput& b) { b.filesBbs("FOO.ZIP The first tool\r\nNEW.ZIP " + longLine()); },
     "announce", "", "Line 2 of @/files/FILES.BBS is longer than 1048576 bytes.\n", 1, nullptr},

    // 3. Links planted at the names of the work files (in lower case).
    {"links planted at temp.inf and ntemp.inf",
     [](BadInput& b) {
       test::writeFile(b.board.dir / "victim/one", "precious one");
       test::writeFile(b.board.dir / "victim/two", "precious two");
       fs::remove(b.board.dir / "fb/TEMP.INF");  // left by init: the links are the only names
       fs::create_symlink(b.board.dir / "victim/one", b.board.dir / "fb/temp.inf");
       fs::create_symlink(b.board.dir / "victim/two", b.board.dir / "fb/ntemp.inf");
     },
     "filelist", "", "UTILS        ... 2 Files written to filelist.", 0,
     [](BadInput& b, const State&) {
       EXPECT_EQ(test::readFile(b.board.dir / "victim/one"), "precious one");
       EXPECT_EQ(test::readFile(b.board.dir / "victim/two"), "precious two");
       EXPECT_FALSE(fs::is_symlink(b.board.dir / "fb/temp.inf"));
       EXPECT_FALSE(fs::is_symlink(b.board.dir / "fb/ntemp.inf"));
       EXPECT_NE(test::readFile(b.board.dir / "ALLFILES.TXT").find("The second tool"), std::string::npos);
     }},

    // 4. A damaged snapshot.
    {"snapshot of random bytes",
     [](BadInput& b) {
       std::string bytes;
       std::uint32_t x = 2463534242u;
       for (int i = 0; i < 100; ++i) {  // xorshift: the same bytes every run
         x ^= x << 13, x ^= x >> 17, x ^= x << 5;
         bytes += static_cast<char>(x & 0xFF);
       }
       test::writeFile(b.board.dir / "fb/FILEBASE.001", bytes);
     },
     "announce", "", "@/fb/FILEBASE.001 is damaged; 'heraldo init' rebuilds it.\n", 1, nullptr},

    // 5. A search without input.
    {"search with standard input closed", nullptr, "search", "",
     "Input ended before the search text and options were read.\n", 1, nullptr},
    {"search with the text but no options", nullptr, "search", "zip\n",
     "Input ended before the search text and options were read.\n", 1, nullptr},

    // 6. FILES.BBS with lone CR line ends.
    {"FILES.BBS with old Macintosh line ends",
     [](BadInput& b) { b.filesBbs("FOO.ZIP The first tool\rNEW.ZIP The second tool\r"); },
     "announce", "", "Written announce message", 0,
     [](BadInput& b, const State&) { EXPECT_NE(b.msgFilesText().find("The second tool"), std::string::npos); }},

    // 7. Area paths that name no area.
    {"Squish area of just $", [](BadInput& b) { b.config("$"); },
     "announce", "", "Error opening area for write!\n", 1, keptForHeraldow},
    {"JAM area of just !", [](BadInput& b) { b.config("!"); },
     "announce", "", "Error opening area for write!\n", 1, keptForHeraldow},
    {"Squish area path ending in a separator", [](BadInput& b) { b.config("$" + b.board.dir / "sq\\"); },
     "announce", "", "Error opening area for write!\n", 1, keptForHeraldow},

    // 8. A *.MSG area whose numbers are used up.
    {"*.MSG area holding the highest number",
     [](BadInput& b) { test::writeFile(b.board.dir / "msg/4294967295.msg", std::string(190, '\0')); },
     "announce", "", "no message number left in @/msg: 4294967295.msg holds the highest number", 1,
     keptForHeraldow},
};

class BadInputTable : public ::testing::TestWithParam<Case> {};

TEST_P(BadInputTable, GetsAClearAnswer) {
  const Case& c = GetParam();
  BadInput b;
  if (c.arrange) c.arrange(b);
  const auto before = boardState(b.board.dir.path());

  test::RunOptions options;
  options.cwd = b.board.dir.path();
  options.input = c.input;
  options.timeoutSeconds = 60;  // a run that waits on a pipe would never end
  const test::RunResult r = test::runProgram(test::heraldoExe(), {c.command}, options);
  const std::string said = r.output + r.errors;

  EXPECT_EQ(r.status, c.status) << said;
  EXPECT_NE(said.find(replaceAll(c.expected, "@", b.board.dir.path())), std::string::npos) << said;
  if (c.check) {
    c.check(b, before);
  } else {
    EXPECT_EQ(boardState(b.board.dir.path()), before) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
}  // namespace heraldo
