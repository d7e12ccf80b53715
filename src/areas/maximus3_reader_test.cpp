/*
 * Feeds sample texts to the two Maximus 3 readers, for FILEAREA.CTL and for areas.toml, and to the
 * check that tells the Maximus 2 grammar from the newer one. Each helper writes its text to a file
 * in a temporary directory and reads it through a new TextReader, so no sample depends on the one
 * before. Accepted samples are compared field by field with the records expected; refused ones by
 * the line number and wording of the message.
 */
#include <gtest/gtest.h>

#include "areas/maximus3_ctl.h"
#include "areas/maximus3_toml.h"
#include "test_support.h"

namespace heraldo {
namespace {

// Ends with a separator because relative paths are simply appended to it.
const std::string kMaxdir = "/srv/max/";

class Maximus3Test : public ::testing::Test {
 protected:
  Result<std::vector<AreaRecord>> readCtl(const std::string& contents) {
    test::writeFile(dir_ / "FILEAREA.CTL", contents);
    TextReader file(dir_ / "FILEAREA.CTL");
    return readMaximus3Ctl(file, kMaxdir);
  }
  Result<std::vector<AreaRecord>> readToml(const std::string& contents) {
    test::writeFile(dir_ / "areas.toml", contents);
    TextReader file(dir_ / "areas.toml");
    return readMaximus3Toml(file, kMaxdir);
  }
  // Uses a reader of its own, as the check moves through the file while it looks for the first
  // block.
  bool isMaximus3(const std::string& contents) {
    test::writeFile(dir_ / "FILEAREA.CTL", contents);
    TextReader file(dir_ / "FILEAREA.CTL");
    return holdsMaximus3Blocks(file);
  }
  // "<file>, line <n>: <what>" of a refusal.
  std::string refusal(const Status& status, const std::string& file) {
    EXPECT_EQ(status.code(), kErrAreaFile);
    std::string message = status.message();
    const std::string prefix = "Error in " + (dir_ / file) + ", line ";
    // rfind from position 0 can match only at the start, so this tests that the message begins
    // with the prefix.
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    // The smaller of the two lengths keeps substr from throwing when the message is shorter than
    // the prefix, so the test fails with a plain mismatch instead.
    return message.substr(std::min(prefix.size(), message.size()));
  }
  test::TempDir dir_;
};

// One file with areas before, inside and after nested divisions. It mixes tabs and spaces, letter
// cases, both line endings, and keywords such as upload and barricade that must be passed over.
// The last area stands at the top again, so its name has no division before it.
TEST_F(Maximus3Test, CtlBlockShapes) {
  auto areas = readCtl(
      "% Maximus 3 file areas\n"
      "FileArea Top\n"
      "\tACS\tNormal/b\n"
      "\tDesc\tFiles at the top\t \n"
      "\tDownload\tspool/file/top\n"
      "End FileArea\n"
      "FileDivisionBegin files Normal div.bbs The file division\n"
      "   % a comment inside a division\n"
      "   FileArea util\n"
      "      acs Sysop\n"
      "      desc Utilities ; not a comment\n"
      "      download /var/max/files/util/\n"
      "      upload /var/max/upload\n"
      "      barricade util.bar\n"
      "      menuname FILE\n"
      "   end filearea\n"
      "   FILEDIVISIONBEGIN cds Normal cds.bbs CD-ROMs\n"
      "      FileArea simtel\n"
      "         Download C:\\CDROM\\SIMTEL\n"
      "         FileList etc/simtel.bbs\n"
      "         Type CD\n"
      "      End FileArea\n"
      "      FileArea slow\n"
      "         Download /mnt/cd2/\n"
      "         Type Slow Staged\n"
      "         FileList /mnt/lists/cd2.lst\n"
      "      End FileArea\n"
      "      FileArea nonew\n"
      "         Download nonew\n"
      "         Type NoNew\n"
      "      End FileArea\n"
      "   FileDivisionEnd\n"
      "FileDivisionEnd\r\n"
      "FileArea last\r\n"
      "  Download last\\\r\n"
      "End FileArea\r\n");
  ASSERT_TRUE(areas) << areas.status().message();
  // "Normal/b" gives level 64 and group 2, and an area without ACS gives 0 for both. Type CD and
  // NoNew set the CD-ROM flag, while Slow and Staged do not. "last\" keeps its own backslash even
  // after "/srv/max/" is put before it, since a path that ends in either separator gets no second
  // one.
  struct Expected {
    const char* tag;
    const char* description;
    const char* download;
    const char* filesList;
    int level;
    int group;
    int cdrom;
  } expected[] = {
      {"Top", "Files at the top", "/srv/max/spool/file/top/", "", 64, 2, 0},
      {"files.util", "Utilities ; not a comment", "/var/max/files/util/", "", 176, 0, 0},
      {"files.cds.simtel", "", "C:\\CDROM\\SIMTEL\\", "/srv/max/etc/simtel.bbs", 0, 0, 1},
      {"files.cds.slow", "", "/mnt/cd2/", "/mnt/lists/cd2.lst", 0, 0, 0},
      {"files.cds.nonew", "", "/srv/max/nonew/", "", 0, 0, 1},
      {"last", "", "/srv/max/last\\", "", 0, 0, 0},
  };
  // Stops the test on a wrong count, as the loop below indexes the areas by the expected list.
  ASSERT_EQ(areas->size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const AreaRecord& a = (*areas)[i];
    const Expected& e = expected[i];
    EXPECT_EQ(a.tag, e.tag);
    EXPECT_EQ(a.areaNumber, static_cast<int>(i + 1)) << e.tag;
    EXPECT_EQ(a.description, e.description) << e.tag;
    EXPECT_EQ(a.downloadPath, e.download) << e.tag;
    EXPECT_EQ(a.filesList, e.filesList) << e.tag;
    EXPECT_EQ(a.accessLevel, e.level) << e.tag;
    EXPECT_EQ(a.groupNumber, e.group) << e.tag;
    EXPECT_EQ(a.cdrom, e.cdrom) << e.tag;
  }
}

TEST_F(Maximus3Test, CtlLongDescriptionIsCutToItsField) {
  auto areas = readCtl("FileArea A\nDesc " + std::string(100, 'd') + "\nDownload a\nEnd FileArea\n");
  ASSERT_TRUE(areas);
  EXPECT_EQ((*areas)[0].description, std::string(69, 'd'));
}

TEST_F(Maximus3Test, CtlRefusalsNameTheFileAndLine) {
  struct Case {
    const char* text;
    const char* refusal;
  } cases[] = {
      {"FileArea a\nDownload a\n", "1: FileArea a is not closed by End FileArea.\n"},
      {"FileArea a\nDownload a\nFileArea b\nDownload b\nEnd FileArea\n",
       "1: FileArea a is not closed by End FileArea.\n"},
      {"FileDivisionBegin d x y z\nFileArea a\nDownload a\nFileDivisionEnd\n",
       "2: FileArea d.a is not closed by End FileArea.\n"},
      {"FileDivisionBegin d x y z\nFileArea a\nDownload a\nEnd FileArea\n",
       "1: FileDivisionBegin d is not closed by FileDivisionEnd.\n"},
      {"FileDivisionEnd\n", "1: FileDivisionEnd without FileDivisionBegin.\n"},
      {"End FileArea\n", "1: End FileArea without FileArea.\n"},
      {"FileArea\n", "1: FileArea without a name.\n"},
      {"FileDivisionBegin \t\n", "1: FileDivisionBegin without a name.\n"},
      {"FileArea a\n  Download\nEnd FileArea\n", "2: Download without a value.\n"},
      {"FileArea a\n  Download a\n  ACS \t \nEnd FileArea\n", "3: ACS without a value.\n"},
      {"FileArea a\n  Desc x\nEnd FileArea\n", "1: FileArea a has no Download.\n"},
      {"Download a\n", "1: Download outside a FileArea block.\n"},
      {"% nothing but comments\n\n% here\n", "3: no FileArea block found.\n"},
  };
  for (const Case& c : cases) {
    auto areas = readCtl(c.text);
    ASSERT_FALSE(areas) << c.text;
    // Status adds the full stop and newline at the end of each expected text; the parser's own
    // words have neither.
    EXPECT_EQ(refusal(areas.status(), "FILEAREA.CTL"), c.refusal) << c.text;
  }
}

// The first block keyword decides: in the third sample Area comes first, so the later FileArea
// changes nothing. Text with no opening keyword, or no text at all, does not count as Maximus 3.
TEST_F(Maximus3Test, GrammarIsToldByTheFirstBlock) {
  EXPECT_TRUE(isMaximus3("% comment\n\nFileArea a\n"));
  EXPECT_TRUE(isMaximus3("  FileDivisionBegin d\n"));
  EXPECT_FALSE(isMaximus3("; Maximus 2\nArea UTILS\nFileArea x\n"));
  EXPECT_FALSE(isMaximus3("Download x\nEnd Area\n"));
  EXPECT_FALSE(isMaximus3(""));
}

// An empty division adds no dot, so "util" stays as it is, while "cds.dos" and "simtel" are joined
// by one. Keys such as menu and upload are accepted but leave no trace in the record. The third
// area uses single quotes, in which TOML takes a backslash literally.
TEST_F(Maximus3Test, TomlAreas) {
  auto areas = readToml(
      "# file areas\n"
      "[[area]]\n"
      "name = \"util\"\n"
      "description = \"Utilities\"\n"
      "acs = \"Normal/c\"\n"
      "menu = \"FILE\"\n"
      "division = \"\"\n"
      "download = \"data/files/util\"\n"
      "upload = \"data/upload\"\n"
      "barricade = \"\"\n"
      "types = []\n"
      "\n"
      "[[area]]\n"
      "name = \"simtel\"\n"
      "division = \"cds.dos\"\n"
      "download = \"/mnt/cd/simtel/\"\n"
      "filelist = \"data/lists/simtel.bbs\"\n"
      "types = [\"Slow\", \"Staged\", \"CD\"]\n"
      "[[area]]\n"
      "name = 'plain'\n"
      "download = 'C:\\PLAIN'\n"
      "types = ['NoNew']\n");
  ASSERT_TRUE(areas) << areas.status().message();
  ASSERT_EQ(areas->size(), 3u);
  const AreaRecord& util = (*areas)[0];
  EXPECT_EQ(util.tag, "util");
  EXPECT_EQ(util.areaNumber, 1);
  EXPECT_EQ(util.description, "Utilities");
  EXPECT_EQ(util.downloadPath, "/srv/max/data/files/util/");
  EXPECT_EQ(util.accessLevel, 64);
  EXPECT_EQ(util.groupNumber, 3);
  EXPECT_EQ(util.cdrom, 0);
  EXPECT_EQ(util.filesList, "");
  const AreaRecord& simtel = (*areas)[1];
  EXPECT_EQ(simtel.tag, "cds.dos.simtel");
  EXPECT_EQ(simtel.areaNumber, 2);
  EXPECT_EQ(simtel.downloadPath, "/mnt/cd/simtel/");
  EXPECT_EQ(simtel.filesList, "/srv/max/data/lists/simtel.bbs");
  EXPECT_EQ(simtel.cdrom, 1);
  // No acs is given, which leaves level 0.
  EXPECT_EQ(simtel.accessLevel, 0);
  const AreaRecord& plain = (*areas)[2];
  // The path has no '/', so the separator added is a backslash.
  EXPECT_EQ(plain.downloadPath, "C:\\PLAIN\\");
  EXPECT_EQ(plain.cdrom, 1);
}

// Non-ASCII characters where the library tests for blanks: text after a
// line-ending backslash in a multi-line string is no blank, and stays.
TEST_F(Maximus3Test, TomlNonAsciiAfterALineEndingBackslash) {
  // In a multi-line string a backslash at the end of a line removes the line break and the blanks
  // that follow. The two spaces therefore go, and the two bytes after them, one UTF-8 character,
  // must follow the "a" directly.
  auto areas = readToml("[[area]]\nname = \"\"\"a\\\n  \xcf\xbb\"\"\"\ndownload = \"a\"\n");
  ASSERT_TRUE(areas) << areas.status().message();
  EXPECT_EQ((*areas)[0].tag, "a\xcf\xbb");
}

TEST_F(Maximus3Test, TomlRefusalsNameTheFileAndLine) {
  // A value of the wrong type is reported on its own line, a missing key on the line of its
  // [[area]] header, and a missing area list on the last line. In the stray character case the
  // literal is split because the 'd' of "download" is a hex digit and would otherwise be taken
  // into the escape before it.
  struct Case {
    const char* text;
    const char* refusal;
  } cases[] = {
      {"[[area]]\nname = \"a\"\ndownload = \"a\n", "3: "},  // a syntax error: the library's words follow
      // A stray non-ASCII character where a blank may stand.
      {"[[area]]\nname = \"a\"\n\xc3\xa9" "download = \"a\"\n", "3: "},
      {"[[area]]\nname = \"a\"\ndownload = 5\n", "3: download must be a string.\n"},
      {"[[area]]\nname = \"a\"\n\ndescription = [\"x\"]\ndownload = \"a\"\n", "4: description must be a string.\n"},
      {"[[area]]\nname = \"a\"\ndownload = \"a\"\ntypes = \"CD\"\n", "4: types must be a list of strings.\n"},
      {"[[area]]\nname = \"a\"\ndownload = \"a\"\ntypes = [\"CD\", 1]\n", "4: types must be a list of strings.\n"},
      {"\n[[area]]\nname = \"a\"\ndescription = \"no download\"\n", "2: area a has no download.\n"},
      {"[[area]]\ndownload = \"a\"\n", "1: an [[area]] without a name.\n"},
      {"# nothing\ntitle = \"x\"\n", "2: no [[area]] table found.\n"},
      {"area = 3\n", "1: area must be a list of [[area]] tables.\n"},
  };
  for (const Case& c : cases) {
    auto areas = readToml(c.text);
    ASSERT_FALSE(areas) << c.text;
    const std::string text = refusal(areas.status(), "areas.toml");
    // Compares only as much as the case gives. For the syntax errors that is the line number, as
    // the rest is worded by the library; the other cases spell out the whole message.
    EXPECT_EQ(text.substr(0, std::string(c.refusal).size()), c.refusal) << c.text;
  }
}

}  // namespace
}  // namespace heraldo
