#include "config/config_reader.h"

#include <gtest/gtest.h>

#include "config/errors.h"
#include "platform/text_file.h"
#include "test_support.h"

namespace heraldo {
namespace {

// Everything the checks after the end of the file ask for.
const std::string kMinimal =
    "Address 2:245/100\n"
    "Sysop John Smith\n"
    "To All\n"
    "Origin The Board\n"
    "LoraDir C:\\LORA\n"
    "FilebaseDir C:\\HERALDO\n"
    "Area C:\\MSG\\FILES\n"
    "Subject New files\n";

// What one reading gave. The line needs no initial value here, because readConfig sets it to 0
// before it opens the file.
struct ReadResult {
  ErrorCode code;  // kErrNone when read
  int groups;      // the groups read (settings.groupCount)
  std::uint16_t line;
  Settings settings;
};

// Reads `text` as HERALDO.CFG into `settings`.
Status readSettings(const std::string& text, Settings& settings) {
  // Returns the Status itself, for tests that compare the message or the value a refusal names;
  // read() keeps only the code.
  test::TempDir dir;
  test::writeFile(dir / "HERALDO.CFG", text);
  std::uint16_t lineNumber = 0;
  return readConfig(settings, lineNumber, dir / "HERALDO.CFG");
}

// Reads the text as a configuration file and condenses the outcome. A test that asserts the number
// of groups thereby also asserts that the reading succeeded, since a failed one gives 0.
ReadResult read(const std::string& text) {
  test::TempDir dir;
  test::writeFile(dir / "HERALDO.CFG", text);
  ReadResult r;
  r.code = readConfig(r.settings, r.line, dir / "HERALDO.CFG").code();
  // The reader fills in groupCount as its last step, after the whole-file checks have passed, so
  // after an error it says nothing about the text.
  r.groups = r.code == kErrNone ? r.settings.groupCount : 0;
  return r;
}

// The minimal text sets neither the day count, the counter nor the levels, so those expectations
// pin the defaults of the settings types.
TEST(ConfigReader, MinimalFileGivesOneGroupAndDefaults) {
  ReadResult r = read(kMinimal);
  ASSERT_EQ(r.groups, 1);
  const Config& c = r.settings.config;
  EXPECT_EQ(c.address.zone, 2);
  EXPECT_EQ(c.address.net, 245);
  EXPECT_EQ(c.address.node, 100);
  EXPECT_EQ(c.sysop, "John Smith");
  // The text gives the directory without a separator; the reader appends it.
  EXPECT_EQ(c.loradir, "C:\\LORA\\");
  EXPECT_EQ(c.filebasedir, "C:\\HERALDO\\");
  EXPECT_EQ(c.newfilesdays, 30);
  EXPECT_TRUE(c.counter);
  EXPECT_FALSE(c.maximusMode);
  const GroupConfig& g = r.settings.groups[0];
  EXPECT_EQ(g.subject, "New files");
  EXPECT_EQ(g.minlevel, 16);
  EXPECT_EQ(g.maxlevel, 176);
  EXPECT_EQ(g.group[0], unusedSlot);
  EXPECT_EQ(g.announceto[0], unusedSlot);
  // Message areas without an aka take the system address.
  EXPECT_EQ(r.settings.areas[0].aka.net, 245);
  // The slot can be read although the text has one Area line: the areas are slots that exist
  // beforehand and are filled in order.
  EXPECT_EQ(r.settings.areas[1].path, "");
}

// Keywords are matched against a lower-case copy of the line while values are taken from the line
// as written. Matching looks at the beginning only, so SpaceWidth counts as space. The tab before
// 14 works because the number scanner ends the keyword at a blank or a tab; a text value needs a
// blank.
TEST(ConfigReader, KeywordsInAnyCaseArgumentsKeepTheirCase) {
  ReadResult r = read(kMinimal + "ADDRESS 1:2/3.7\nsYsOp Jane Doe   ; the sysop\nnewfilesdays\t14\n"
                             "SpaceWidth 5\nTopic Everybody\nNoCounter\nmaxdir D:\\MAX\\\n");
  ASSERT_EQ(r.groups, 1);
  const Config& c = r.settings.config;
  EXPECT_EQ(c.address.zone, 1);
  // The scan ends after the node's digits, so the rest of "3.7" is not looked at.
  EXPECT_EQ(c.address.node, 3);  // the point is dropped
  EXPECT_EQ(c.sysop, "Jane Doe");
  EXPECT_EQ(c.newfilesdays, 14);
  EXPECT_EQ(c.space, 5);
  EXPECT_EQ(c.to, "Everybody");  // any line beginning with "to" is a to line
  EXPECT_FALSE(c.counter);
  // There is no keyword of its own for this mode; a maxdir line that is accepted switches it on.
  EXPECT_TRUE(c.maximusMode);
  EXPECT_EQ(c.maxdir, "D:\\MAX\\");
}

// A text value is the whole rest of the line, so the blank inside the path stays. The comment is
// cut at the semicolon first, and then the blanks before it are dropped.
TEST(ConfigReader, WebListNames) {
  ReadResult r = read(kMinimal + "htmllistname C:\\WWW\\Files List.html\nJSONLISTNAME files.json ; for the site\n");
  ASSERT_EQ(r.groups, 1);
  EXPECT_EQ(r.settings.config.htmllistname, "C:\\WWW\\Files List.html");
  EXPECT_EQ(r.settings.config.jsonlistname, "files.json");
  EXPECT_EQ(read(kMinimal).settings.config.htmllistname, "");
}

// Group keywords act on the latest Subject line, so the lines after "Subject Second" must leave
// the first group alone. "Sysop" and "s" give the same level because the first letter decides: s
// is at index 10 of the letter table, and 16 * (10 + 1) is 176.
TEST(ConfigReader, GroupKeywords) {
  ReadResult r = read(kMinimal +
                  "Group 1 2 3\nGroup 7 8\nAnnounceTo 2\nMinLevel Sysop\nMaxLevel s\n"
                  "GroupListName G1.TXT\nHeader H.TXT\nFooter F.TXT\nNoList\nNoAnnounce\n"
                  "Subject Second\n"
                  "Group 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25\n"
                  "Group 4, 5\n");
  ASSERT_EQ(r.groups, 2);
  const GroupConfig& g = r.settings.groups[0];
  // Each Group line resets all slots to unused before filling them, so the 3 of the earlier "1 2
  // 3" does not survive behind 7 and 8.
  EXPECT_EQ(g.group[0], 7);
  EXPECT_EQ(g.group[1], 8);
  EXPECT_EQ(g.group[2], unusedSlot);  // a second line replaces the first list
  EXPECT_EQ(g.announceto[0], 2);
  EXPECT_EQ(g.announceto[1], unusedSlot);
  EXPECT_EQ(g.minlevel, 176);
  EXPECT_EQ(g.maxlevel, 176);
  EXPECT_EQ(g.grouplistname, "G1.TXT");
  EXPECT_EQ(g.header, "H.TXT");
  EXPECT_EQ(g.footer, "F.TXT");
  EXPECT_FALSE(g.list);
  EXPECT_FALSE(g.announce);
  const GroupConfig& g2 = r.settings.groups[1];
  // After the 4 the scanner stands on the comma, finds no digit there and stops, so the 5 is lost
  // without an error. The list of 25 numbers before it was replaced as a whole.
  EXPECT_EQ(g2.group[0], 4);  // a comma ends the list
  EXPECT_EQ(g2.group[1], unusedSlot);
}

// The number scan stops once the 20 slots are full, so 21 to 25 are never read and cause no error.
TEST(ConfigReader, TwentyNumbersKeptOfTwentyFive) {
  ReadResult r = read(kMinimal +
                  "Group 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25\n");
  ASSERT_EQ(r.groups, 1);
  EXPECT_EQ(r.settings.groups[0].group[19], 20);
}

// Several of these lines would be errors inside a group or area: Group without numbers, Header
// without a name, an unknown level, Aka without an address. With no group or area yet, the reader
// returns before it looks at their arguments.
TEST(ConfigReader, GroupKeywordsBeforeFirstSubjectAndAkaBeforeAreaAreIgnored) {
  ReadResult r = read("Group\nHeader\nNoList\nMinLevel xyz\nAka\n" + kMinimal);
  ASSERT_EQ(r.groups, 1);
  EXPECT_TRUE(r.settings.groups[0].list);
  EXPECT_EQ(r.settings.groups[0].header, "");
}

// The Aka follows the second Area line and must change that one alone. The first area has no aka,
// so the check at the end gives it the system address with zone 2.
TEST(ConfigReader, AkaSetsTheCurrentArea) {
  ReadResult r = read(kMinimal + "Area $C:\\MSG\\SQUISH\nAka 1:234/5\n");
  ASSERT_EQ(r.groups, 1);
  EXPECT_EQ(r.settings.areas[1].path, "$C:\\MSG\\SQUISH");
  EXPECT_EQ(r.settings.areas[1].aka.zone, 1);
  EXPECT_EQ(r.settings.areas[0].aka.zone, 2);
}

// A Tag before the first Area has nothing to belong to and is skipped. Unlike the paths, a tag is
// one word, so "more words" is dropped.
TEST(ConfigReader, TagBelongsToTheLastAreaAndTheTosserSettingsAreKept) {
  ReadResult r = read("Tag BEFORE_ANY_AREA\n" + kMinimal + "tag FILES.ANN  ; the echo\n" +
                  "Area !C:\\MSG\\JAM\\FILES\nTAG Jam_Echo more words\n" +
                  "EchoTossLog C:\\FIDO\\ECHOTOSS.LOG\nSemaphore C:\\FIDO\\HERALDO.FLG\n");
  ASSERT_EQ(r.groups, 1);
  EXPECT_EQ(r.settings.areas[0].tag, "FILES.ANN");
  EXPECT_EQ(r.settings.areas[1].path, "!C:\\MSG\\JAM\\FILES");
  EXPECT_EQ(r.settings.areas[1].tag, "Jam_Echo");
  EXPECT_EQ(r.settings.areas[2].tag, "");
  EXPECT_EQ(r.settings.config.echoTossLog, "C:\\FIDO\\ECHOTOSS.LOG");
  EXPECT_EQ(r.settings.config.semaphore, "C:\\FIDO\\HERALDO.FLG");
  EXPECT_EQ(r.settings.config.chrs, "");
  // An overlong tag is cut to its field and the reading still succeeds.
  EXPECT_EQ(read(kMinimal + "Tag " + std::string(100, 't') + "\n").settings.areas[0].tag,
            std::string(kTagWidth, 't'));
}

// The value is rebuilt from its parts rather than copied: the identifier up to a blank or tab, one
// blank, then the level's digits without leading zeros. So "LATIN-1", a tab and "02" become
// "LATIN-1 2", and words after the level are ignored.
TEST(ConfigReader, ChrsKeepsCharacterSetAndLevel) {
  struct Case {
    std::string line;
    std::string chrs;
  };
  const Case cases[] = {
      {"Chrs CP437 2", "CP437 2"},
      {"CHRS  LATIN-1\t02", "LATIN-1 2"},
      {"Chrs CP866 3 trailing words", "CP866 3"},
      {"Chrs VERYLONGNAME 1", "VERYLONG 1"},  // identifiers have 8 characters at most
  };
  for (const Case& c : cases) {
    ReadResult r = read(kMinimal + c.line + "\n");
    EXPECT_EQ(r.groups, 1) << c.line;
    EXPECT_EQ(r.settings.config.chrs, c.chrs) << c.line;
  }
}

// Both settings start as false. The last case shows that CP437 sets the flag back, so the later of
// two lines wins.
TEST(ConfigReader, QuietAndConsoleCharset) {
  struct Case {
    std::string lines;
    bool quiet;
    bool utf8;
  };
  const Case cases[] = {
      {"", false, false},
      {"Quiet\n", true, false},
      {"ConsoleCharset UTF-8\n", false, true},
      {"consolecharset utf8\nQUIET\n", true, true},
      {"ConsoleCharset UTF-8\nConsoleCharset CP437\n", false, false},
  };
  for (const Case& c : cases) {
    ReadResult r = read(kMinimal + c.lines);
    EXPECT_EQ(r.code, kErrNone) << c.lines;
    EXPECT_EQ(r.settings.config.quiet, c.quiet) << c.lines;
    EXPECT_EQ(r.settings.config.consoleUtf8, c.utf8) << c.lines;
  }
}

// The refusal must quote the value as it was written, not in the lower case used for the
// comparison. Without an argument nothing is noted, and the message quotes an empty value.
TEST(ConfigReader, AnUnknownConsoleCharsetIsRefusedByName) {
  for (const auto& [line, named] : {std::pair<std::string, std::string>{"ConsoleCharset Latin-1", "Latin-1"},
                                    {"ConsoleCharset", ""}}) {
    Settings settings;
    Status status = readSettings(kMinimal + line + "\n", settings);
    EXPECT_EQ(status.code(), kErrConsoleCharsetArg) << line;
    EXPECT_EQ(status.message(), "ConsoleCharset must be CP437 or UTF-8, not \"" + named + "\".\n");
  }
}

// The default wait is 5 minutes, and DizImport does not change it. The range includes both ends, 0
// and 1440. Leading zeros are accepted as long as the value has at most five digits, so "007" is
// 7.
TEST(ConfigReader, DizImportAndDizSettle) {
  struct Case {
    std::string lines;
    bool import;
    unsigned settle;
  };
  const Case cases[] = {
      {"", false, 5},
      {"DizImport\n", true, 5},
      {"DIZIMPORT\nDizSettle 0\n", true, 0},
      {"dizsettle 1440\n", false, 1440},
      {"DizSettle 30 ; half an hour\nDizSettle 12\n", false, 12},
      {"DizSettle 007\n", false, 7},
  };
  for (const Case& c : cases) {
    ReadResult r = read(kMinimal + c.lines);
    EXPECT_EQ(r.code, kErrNone) << c.lines;
    EXPECT_EQ(r.settings.config.dizImport, c.import) << c.lines;
    EXPECT_EQ(r.settings.config.dizSettleMinutes, c.settle) << c.lines;
  }
}

// The whole word must be digits, so "5min" is refused rather than read as 5. 65541 has five digits
// and is converted, but the range check comes before the 16-bit store, where it would have become
// 5. The twenty-digit value is refused by its length, before a conversion that would throw.
TEST(ConfigReader, ADizSettleThatIsNoMinuteCountIsRefusedByName) {
  const std::pair<std::string, std::string> cases[] = {
      {"DizSettle", ""},          {"DizSettle 1441", "1441"}, {"DizSettle -1", "-1"},
      {"DizSettle 5min", "5min"}, {"DizSettle five", "five"}, {"DizSettle 65541", "65541"},
      {"DizSettle 99999999999999999999", "99999999999999999999"},
  };
  for (const auto& [line, named] : cases) {
    Settings settings;
    Status status = readSettings(kMinimal + line + "\n", settings);
    EXPECT_EQ(status.code(), kErrDizSettleArg) << line;
    EXPECT_TRUE(isFatal(status)) << line;
    EXPECT_EQ(status.message(), "DizSettle needs a number of minutes from 0 to 1440, not \"" + named + "\".\n");
  }
}

// The later Sysop and LoraDir lines replace those of the minimal text, and cutting a value is no
// error.
TEST(ConfigReader, LongValuesAreCutToTheirFieldAndLongLinesReadWhole) {
  std::string longName(80, 'n');
  std::string longComment = "; " + std::string(400, 'c') + "\n";
  ReadResult r = read(longComment + kMinimal + "Sysop " + longName + "\nLoraDir /" +
                  std::string(100, 'd') + "\n");
  ASSERT_EQ(r.groups, 1);
  EXPECT_EQ(r.settings.config.sysop, std::string(35, 'n'));
  // The directory is cut to 58 characters, and the separator then makes 59, the full width of a
  // path.
  EXPECT_EQ(r.settings.config.loradir.size(), 59u);
  EXPECT_EQ(r.settings.config.loradir.back(), '\\');
}

// Every number must fit its field: one that does not would be stored as
// another value (an address of another zone, or zone 0 read as "none").
TEST(ConfigReader, NumbersAtTheEdgesOfTheirFieldsAreKept) {
  // These are the outermost accepted values: 65535 for address parts and 255 for a byte. A list
  // number may be -32768 to 65535, so that signed and unsigned 16-bit values both fit. The "+1"
  // shows that a plus sign is accepted.
  ReadResult r = read(kMinimal + "Address 65535:65535/65535\nNewFilesDays 255\nSpace 0\n"
                             "Group -32768 65535 0\nAnnounceTo 1\nArea x\nAka +1:0/0\n");
  ASSERT_EQ(r.groups, 1);
  // The address parts are signed 16-bit fields, so 65535 is held as -1 and has to be cast back for
  // the comparison. The check for a missing address looks for zone 0 and is not misled by it.
  EXPECT_EQ(static_cast<std::uint16_t>(r.settings.config.address.zone), 65535);
  EXPECT_EQ(static_cast<std::uint16_t>(r.settings.config.address.node), 65535);
  EXPECT_EQ(r.settings.config.newfilesdays, 255);
  EXPECT_EQ(r.settings.groups[0].group[0], -32768);
  EXPECT_EQ(static_cast<std::uint16_t>(r.settings.groups[0].group[1]), 65535);
  EXPECT_EQ(r.settings.areas[1].aka.zone, 1);
  EXPECT_EQ(r.settings.areas[1].aka.net, 0);
}

// Values are chosen that would look valid after being shortened: 4294967396 is 2^32 + 100 and
// would turn into node 100, 4294967297 into group 1. The scanner caps digits at a large fixed
// value instead of overflowing, so the range checks still see twenty-digit numbers as too large.
// In "Group 1 65536" one bad number refuses the whole list.
TEST(ConfigReader, NumbersOutsideTheirFieldAreTheKeywordsError) {
  const struct {
    std::string line;
    int code;
  } cases[] = {
      {"Address 99999999999999999999:4294967296/-5", kErrAddressFormat},
      {"Address 65536:65536/65536", kErrAddressFormat},
      {"Address 0:245/100", kErrAddressFormat},
      {"Address 2:65536/100", kErrAddressFormat},
      {"Address 2:-1/100", kErrAddressFormat},
      {"Address 2:245/4294967396", kErrAddressFormat},
      {"Aka 65536:1/1", kErrAddressFormat},
      {"Aka 0:1/1", kErrAddressFormat},
      {"Aka 2:1/-1", kErrAddressFormat},
      {"NewFilesDays 256", kErrNewFilesDays},
      {"NewFilesDays -1", kErrNewFilesDays},
      {"NewFilesDays 99999999999999999999999", kErrNewFilesDays},
      {"Space 300", kErrSpaceArg},
      {"Group 1 65536", kErrGroupNumbers},
      {"Group -32769", kErrGroupNumbers},
      {"AnnounceTo 4294967297", kErrGroupNumbers},
  };
  for (const auto& c : cases) {
    ReadResult r = read(kMinimal + c.line + "\n");
    EXPECT_EQ(r.code, c.code) << c.line;
    // The minimal text has eight lines, and the reader stops at the first error, which is in the
    // line added after them.
    EXPECT_EQ(r.line, 9) << c.line;
  }
}

// Two kinds of unusable input: a directory that bears the file's name, and a line longer than the
// text reader accepts.
TEST(ConfigReader, AFileThatIsNoTextFileIsNamedNotReadAsEmpty) {
  test::TempDir dir;
  test::makeDirs(dir / "HERALDO.CFG");
  Settings settings;
  std::uint16_t line = 0;
  EXPECT_EQ(readConfig(settings, line, dir / "HERALDO.CFG").code(), kErrNotRegularFile);

  // The third line is one byte over the limit. The reader must report this before its whole-file
  // checks, which would otherwise complain of the missing LoraDir and hide the real cause.
  ReadResult r = read("Sysop a\n; fine\n" + std::string(kMaxTextLine + 1, '\0') + "\nTo b\n");
  EXPECT_EQ(r.code, kErrLineTooLong);
  // The read that failed is still counted, so the number is that of the overlong line itself.
  EXPECT_EQ(r.line, 3);
}

// One row of the error table: a complete file text with the code and line expected for it. The
// name becomes part of the test's name, so it must be unique and made of letters and digits.
struct ErrorCase {
  const char* name;
  std::string text;
  int code;
  int line;
};

// GoogleTest finds this function through the argument's type and prints the short name for a
// failing row instead of the struct's raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

// Holds no state; it exists to give the table's rows to the test below.
class ConfigErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ConfigErrors, ReportsCodeAndLine) {
  const ErrorCase& c = GetParam();
  ReadResult r = read(c.text);
  EXPECT_EQ(r.code, c.code);
  EXPECT_EQ(r.line, c.line);
}

// Joins n copies of a line, used to fill the 20 areas or groups before the one that is too many.
std::string repeat(const std::string& line, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += line;
  return s;
}

// An error in a line is reported on that line; a check of the whole file on one more than the last
// line, so the empty text gives 1 and seven lines give 8, with or without a final line end. If
// several settings are missing, the first in the reader's order counts, beginning with LoraDir.
// Area21 and Subject21 end in a line without an argument, which shows that the limit is tested
// before the argument. In SysopOnlyComment the comment and the blanks are removed first, which
// leaves the bare keyword.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigErrors,
    ::testing::Values(
        ErrorCase{"EmptyFile", "", kErrLoraDir, 1},
        ErrorCase{"AddressWithoutNode", "Address 2:245\n", kErrAddressFormat, 1},
        ErrorCase{"IndentedAddressIgnored",
                  "Sysop a\nTo b\nOrigin c\nLoraDir d\nFilebaseDir e\n Address 2:2/2\nArea x\nSubject s\n",
                  kErrAddress, 9},
        ErrorCase{"SysopOnlyComment", "Sysop    ; nobody\n", kErrSysop, 1},
        ErrorCase{"NoToAfterTenLines",
                  "Address 2:245/100\nSysop a\n\n; comment\nOrigin c\nLoraDir d\nFilebaseDir e\n"
                  "Area x\nSubject s\n\n",
                  kErrTo, 11},
        ErrorCase{"MaxdirWithoutLoradir", "Maxdir C:\\MAX\n", kErrLoraDir, 2},
        ErrorCase{"GroupLetter", kMinimal + "Group x\n", kErrGroupNumbers, 9},
        ErrorCase{"AnnouncetoEmpty", kMinimal + "AnnounceTo\n", kErrGroupNumbers, 9},
        ErrorCase{"LevelXyz", kMinimal + "MinLevel xyz\n", kErrLevel, 9},
        ErrorCase{"LevelMissing", kMinimal + "MaxLevel\n", kErrLevel, 9},
        ErrorCase{"Area21", repeat("Area x\n", 20) + "Area\n", kErrTooManyAreas, 21},
        ErrorCase{"Subject21", repeat("Subject x\n", 20) + "Subject\n", kErrTooManyGroups, 21},
        ErrorCase{"AreaNoArgument", "Area\n", kErrAreaArg, 1},
        ErrorCase{"SubjectNoArgument", "Subject\n", kErrSubjectArg, 1},
        ErrorCase{"SpaceNoNumber", "Space x\n", kErrSpaceArg, 1},
        ErrorCase{"NewFilesDaysNoNumber", "NewFilesDays\n", kErrNewFilesDays, 1},
        ErrorCase{"TabIsNoBlank", "Sysop\tJohn\n", kErrSysop, 1},
        ErrorCase{"HeaderInGroup", "Subject s\nHeader\n", kErrHeaderArg, 2},
        ErrorCase{"GroupListNameInGroup", "Subject s\nGroupListName\n", kErrGroupListNameArg, 2},
        ErrorCase{"ListHeaderFooter", "NewListFooter\n", kErrListHeaderFooterArg, 1},
        ErrorCase{"ResultFile", "ResultFile\n", kErrResultFileArg, 1},
        ErrorCase{"HtmlListName", "HtmlListName\n", kErrHtmlListNameArg, 1},
        ErrorCase{"JsonListName", "JsonListName   ; none\n", kErrJsonListNameArg, 1},
        ErrorCase{"TagNoArgument", "Area x\nTag\n", kErrTagArg, 2},
        ErrorCase{"EchoTossLogNoArgument", "EchoTossLog\n", kErrEchoTossLogArg, 1},
        ErrorCase{"SemaphoreNoArgument", "Semaphore   ; none\n", kErrSemaphoreArg, 1},
        ErrorCase{"ChrsNoArgument", "Chrs\n", kErrChrsArg, 1},
        ErrorCase{"ChrsNoLevel", "Chrs CP437\n", kErrChrsArg, 1},
        ErrorCase{"ChrsLevelNotANumber", "Chrs CP437 x\n", kErrChrsArg, 1},
        ErrorCase{"ChrsLevelTooLong", "Chrs CP437 12345\n", kErrChrsArg, 1},
        ErrorCase{"ZoneZero", "Sysop a\nAddress 0:1/1\nTo b\nOrigin c\nLoraDir d\nFilebaseDir e\n",
                  kErrAddressFormat, 2},
        ErrorCase{"NoAddress", "Sysop a\nTo b\nOrigin c\nLoraDir d\nFilebaseDir e\n", kErrAddress, 6},
        ErrorCase{"NoArea",
                  "Address 2:1/1\nSysop a\nTo b\nOrigin c\nLoraDir d\nFilebaseDir e\nSubject s\n",
                  kErrNoArea, 8},
        ErrorCase{"NoSubject",
                  "Address 2:1/1\nSysop a\nTo b\nOrigin c\nLoraDir d\nFilebaseDir e\nArea a",
                  kErrNoSubject, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConfigReader, MissingFile) {
  Settings s;
  std::uint16_t line = 7;
  EXPECT_EQ(readConfig(s, line, "/nonexistent/HERALDO.CFG").code(), kErrConfigMissing);
}

// The level is 16 times the letter's position in the table, counted from 1: t is first and gives
// 16, h is twelfth and gives 192. The lines are in lower case because the function does not
// convert them. 0 stands for no level: an unknown letter, no blank, or nothing after the blank.
TEST(LevelFromWord, FirstLetterOfTheWordAfterTheFirstBlank) {
  EXPECT_EQ(levelFromWord("minlevel sysop"), 176);
  EXPECT_EQ(levelFromWord("minlevel   s"), 176);
  EXPECT_EQ(levelFromWord("x twit"), 16);
  EXPECT_EQ(levelFromWord("x hidden"), 192);
  EXPECT_EQ(levelFromWord("x clerk"), 144);
  EXPECT_EQ(levelFromWord("x xyz"), 0);
  EXPECT_EQ(levelFromWord("minlevel"), 0);
  EXPECT_EQ(levelFromWord("minlevel "), 0);
}

}  // namespace
}  // namespace heraldo

namespace heraldo {
namespace {

// Lines taken, but not as they read: each leaves a warning naming its line,
// and a sound line leaves none.
TEST(ConfigReader, LinesNotTakenAsTheyReadLeaveAWarningNamingTheLine) {
  struct Case {
    std::string line;  // line 9, inside the group
    std::string warning;
  };
  // In the first case the reader takes "Sysop" as the name, since the value begins after the first
  // blank and "Jan" lies before it. "Foo" starts no level name, but its f still selects 16 * 7 =
  // 112. LoraDir is measured against 58 rather than 59 characters because a separator is added to
  // it.
  const Case cases[] = {
      {"Sysop\tJan Sysop", "HERALDO.CFG line 9: a tab follows Sysop; only a blank separates a keyword from its value."},
      {"  Group 2", "HERALDO.CFG line 9: an indented line is ignored: Group does not count here."},
      {"\tMinLevel Sysop", "HERALDO.CFG line 9: an indented line is ignored: MinLevel does not count here."},
      {"MinLevel Foo", "HERALDO.CFG line 9: MinLevel takes only the first letter of its word: level 112."},
      {"AllListName " + std::string(60, 'a'),
       "HERALDO.CFG line 9: the value of AllListName is longer than 59 characters and is cut to them."},
      {"LoraDir " + std::string(59, 'd'),
       "HERALDO.CFG line 9: the value of LoraDir is longer than 58 characters and is cut to them."},
      {"Subject " + std::string(72, 's'),
       "HERALDO.CFG line 9: the value of Subject is longer than 71 characters and is cut to them."},
  };
  for (const Case& c : cases) {
    ReadResult r = read(kMinimal + c.line + "\n");
    ASSERT_EQ(r.code, kErrNone) << c.line;
    // Comparing the whole list also proves that the line left no second warning and the minimal
    // text none.
    EXPECT_EQ(r.settings.readerWarnings, std::vector<std::string>{c.warning}) << c.line;
  }
  // Near misses that must stay silent: the start of a level name, a tab after the first blank,
  // where it belongs to the value, and a value of exactly the field's 59 characters. The indented
  // comment is already an empty line when it is examined.
  for (const std::string& sound : {std::string("MinLevel sysop"), std::string("MaxLevel Asst"),
                                   std::string("Sysop Jan\tSysop"), "AllListName " + std::string(59, 'a'),
                                   std::string("   ; an indented comment")}) {
    ReadResult r = read(kMinimal + sound + "\n");
    ASSERT_EQ(r.code, kErrNone) << sound;
    EXPECT_EQ(r.settings.readerWarnings, std::vector<std::string>{}) << sound;
  }
}

TEST(ConfigReader, WebBaseUrlTakesOnlyAWebAddress) {
  struct Case {
    std::string line;
    ErrorCode code;
    std::string value;  // kept, or named by the refusal
  };
  const Case cases[] = {
      {"WebBaseUrl https://bbs.example.org/files/", kErrNone, "https://bbs.example.org/files"},
      {"webbaseurl HTTP://Example.org", kErrNone, "HTTP://Example.org"},
      {"WebBaseUrl ftp://example.org", kErrWebBaseUrlArg, "ftp://example.org"},
      {"WebBaseUrl javascript:alert(1)", kErrWebBaseUrlArg, "javascript:alert(1)"},
      {"WebBaseUrl https://x.org/\"onmouseover=", kErrWebBaseUrlArg, "https://x.org/\"onmouseover="},
      {"WebBaseUrl https://", kErrWebBaseUrlArg, "https://"},
      {"WebBaseUrl", kErrWebBaseUrlArg, ""},
  };
  for (const Case& c : cases) {
    Settings settings;
    Status status = readSettings(kMinimal + c.line + "\n", settings);
    EXPECT_EQ(status.code(), c.code) << c.line;
    if (c.code == kErrNone) {
      EXPECT_EQ(settings.config.webBaseUrl, c.value) << c.line;
    } else {
      EXPECT_EQ(status.message(), "WebBaseUrl needs the address of the web site, starting with http:// or "
                                  "https://, not \"" + c.value + "\".\n") << c.line;
    }
  }
}

// The length is taken from the first word, which must consist of digits, so "1000 entries" is
// accepted and "50x" is not. More than four digits are refused before conversion; 1001 passes that
// test and fails the range check. The default is 100.
TEST(ConfigReader, FeedNameAndFeedLength) {
  struct Case {
    std::string lines;
    ErrorCode code;
    std::string feedname;
    std::uint16_t length;      // kept
    std::string message = {};  // of a refusal
  };
  const Case cases[] = {
      {"", kErrNone, "", 100},
      {"FeedName C:\\WWW\\new.xml\nFeedLength 25\n", kErrNone, "C:\\WWW\\new.xml", 25},
      {"feedname web/new.atom ; the feed\nfeedlength 1000 entries\n", kErrNone, "web/new.atom", 1000},
      {"FeedLength 1\n", kErrNone, "", 1},
      {"FeedName\n", kErrFeedNameArg, "", 100, "FeedName keyword needs argument.\n"},
      {"FeedLength 0\n", kErrFeedLengthArg, "", 100,
       "FeedLength needs a number of entries from 1 to 1000, not \"0\".\n"},
      {"FeedLength 1001\n", kErrFeedLengthArg, "", 100,
       "FeedLength needs a number of entries from 1 to 1000, not \"1001\".\n"},
      {"FeedLength 99999999999\n", kErrFeedLengthArg, "", 100,
       "FeedLength needs a number of entries from 1 to 1000, not \"99999999999\".\n"},
      {"FeedLength -5\n", kErrFeedLengthArg, "", 100,
       "FeedLength needs a number of entries from 1 to 1000, not \"-5\".\n"},
      {"FeedLength 50x\n", kErrFeedLengthArg, "", 100,
       "FeedLength needs a number of entries from 1 to 1000, not \"50x\".\n"},
      {"FeedLength\n", kErrFeedLengthArg, "", 100,
       "FeedLength needs a number of entries from 1 to 1000, not \"\".\n"},
  };
  for (const Case& c : cases) {
    Settings settings;
    Status status = readSettings(kMinimal + c.lines, settings);
    EXPECT_EQ(status.code(), c.code) << c.lines;
    if (c.code == kErrNone) {
      EXPECT_EQ(settings.config.feedname, c.feedname) << c.lines;
      EXPECT_EQ(settings.config.feedLength, c.length) << c.lines;
    } else {
      EXPECT_EQ(status.message(), c.message) << c.lines;
    }
  }
}

}  // namespace
// The directory is the first word and keeps its trailing separator, while the address loses its
// trailing slash. The lines add up in file order, and several blanks between the two parts are
// skipped.
TEST(ConfigReader, WebAreaUrlMapsADirectoryToAWebAddress) {
  struct Case {
    std::string lines;
    ErrorCode code;
    std::vector<WebAreaUrl> kept;
    std::string refused;  // named by the refusal
  };
  // A refusal quotes the whole argument, directory included, and not just the address that failed.
  // With a directory alone the address is empty and fails the same check. The byte 0x81 is refused
  // because an address may hold printable ASCII only.
  const Case cases[] = {
      {"WebAreaUrl D:\\FILES\\UTILS\\ https://files.example.org/utils/\n"
       "webareaurl files/games  http://x.org/g\n",
       kErrNone, {{"D:\\FILES\\UTILS\\", "https://files.example.org/utils"}, {"files/games", "http://x.org/g"}}, ""},
      {"WebAreaUrl files/utils\n", kErrWebAreaUrlArg, {}, "files/utils"},
      {"WebAreaUrl files/utils ftp://x.org\n", kErrWebAreaUrlArg, {}, "files/utils ftp://x.org"},
      {"WebAreaUrl files/utils https://x.org/\"onclick=\n", kErrWebAreaUrlArg, {},
       "files/utils https://x.org/\"onclick="},
      {"WebAreaUrl files/utils https://x.org/\x81\n", kErrWebAreaUrlArg, {}, "files/utils https://x.org/\x81"},
      {"WebAreaUrl\n", kErrWebAreaUrlArg, {}, ""},
  };
  for (const Case& c : cases) {
    Settings settings;
    Status status = readSettings(kMinimal + c.lines, settings);
    EXPECT_EQ(status.code(), c.code) << c.lines;
    if (c.code == kErrNone) {
      // The sizes must agree before the loop indexes both lists, so a mismatch ends the test here.
      ASSERT_EQ(settings.config.webAreaUrls.size(), c.kept.size()) << c.lines;
      for (std::size_t i = 0; i < c.kept.size(); ++i) {
        EXPECT_EQ(settings.config.webAreaUrls[i].directory, c.kept[i].directory);
        EXPECT_EQ(settings.config.webAreaUrls[i].url, c.kept[i].url);
      }
    } else {
      EXPECT_EQ(status.message(), "WebAreaUrl needs an area's download directory and its address, starting "
                                  "with http:// or https://, not \"" + c.refused + "\".\n") << c.lines;
    }
  }
}

// A switch takes no value; the keyword alone turns it on.
TEST(ConfigReader, HtmlAreaPagesIsASwitch) {
  test::TempDir dir;
  test::writeFile(dir / "HERALDO.CFG", kMinimal + "HtmlAreaPages\n");
  Settings settings;
  std::uint16_t lineNumber = 0;
  ASSERT_TRUE(readConfig(settings, lineNumber, dir / "HERALDO.CFG"));
  EXPECT_TRUE(settings.config.htmlAreaPages);
  // The default is off, so the value seen above must come from the line in the file.
  EXPECT_FALSE(Config{}.htmlAreaPages);
}

}  // namespace heraldo
