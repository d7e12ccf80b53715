/*
 * Writes small source files into a temporary directory, runs copyLines() on them and compares the
 * resulting lists byte for byte. Expected texts have CR LF line ends even where the source has
 * only LF, as the lists are written through TextWriter. The date substitution is also tested
 * alone, without files.
 */
#include "lists/line_copy.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace heraldo {
namespace {

// One row of the table test; `substitute` decides whether a list date is passed at all.
struct CopyCase {
  const char* name;
  std::string source;
  bool substitute;
  std::string expected;
};

class LineCopyTest : public ::testing::Test {
 protected:
  // Copies `source` (written as given) into one list and returns the list.
  std::string copied(const std::string& source, bool substitute) {
    test::writeFile(dir_ / "source.txt", source);
    TextWriter list;
    // Each call within a test reuses the same two file names, so the list must start empty here.
    EXPECT_TRUE(list.create(dir_ / "list.txt"));
    TextWriter* targets[] = {&list};
    Result<bool> copy = copyLines(dir_ / "source.txt", targets,
                                  substitute ? std::optional<std::string_view>("16-12-2026") : std::nullopt);
    // Two checks in one: the result is no failure, and its value says the source was opened. The
    // value may be read only after the first holds.
    EXPECT_TRUE(copy && *copy);
    // Closed before it is read back, so that the file is complete.
    EXPECT_TRUE(list.close());
    return test::readFile(dir_ / "list.txt");
  }

  test::TempDir dir_;
};

TEST_F(LineCopyTest, CopiesEveryLineAndOneClosingEmptyLine) {
  // The date puts 10 characters in place of 2, so this line is 258 characters long in the list.
  const std::string longLine = "Long %D " + std::string(242, 'x');  // 250 characters
  // Each expected text ends with one line end more than its lines need, which is the closing empty
  // line; for the empty file it is all there is.
  const std::vector<CopyCase> cases = {
      {"three lines", "one\r\ntwo\r\nthree\r\n", false, "one\r\ntwo\r\nthree\r\n\r\n"},
      {"LF line ends", "one\ntwo\n", false, "one\r\ntwo\r\n\r\n"},
      {"last line without line end", "one\r\ntwo", false, "one\r\ntwo\r\n\r\n"},
      {"empty file", "", false, "\r\n"},
      {"empty lines kept", "\r\n\r\nx\r\n", false, "\r\n\r\nx\r\n\r\n"},
      {"Ctrl-Z ends the file", "one\r\n\x1Ajunk\r\n", false, "one\r\n\r\n"},
      {"first %D of a line replaced", "List of %D, made %D\r\n%D\r\n", true,
       "List of 16-12-2026, made %D\r\n16-12-2026\r\n\r\n"},
      {"no substitution for footers", "As of %D\r\n", false, "As of %D\r\n\r\n"},
      {"%d is not %D", "%d %\r\n", true, "%d %\r\n\r\n"},
      // A line of 199 characters or more is copied whole and the copy goes on.
      {"long line whole", longLine + "\r\nafter\r\n", true,
       "Long 16-12-2026 " + std::string(242, 'x') + "\r\nafter\r\n\r\n"},
      {"199 characters", std::string(199, 'y') + "\r\nz\r\n", false,
       std::string(199, 'y') + "\r\nz\r\n\r\n"},
  };
  for (const CopyCase& c : cases) {
    // Names the case in a failure message, as all cases share one check.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(copied(c.source, c.substitute), c.expected);
  }
}

TEST_F(LineCopyTest, EveryTargetReceivesTheSameLines) {
  test::writeFile(dir_ / "source.txt", "a\nb %D\n");
  TextWriter first, second;
  ASSERT_TRUE(first.create(dir_ / "first.txt"));
  ASSERT_TRUE(second.create(dir_ / "second.txt"));
  // Text already in a target stays in front of the copy, and its LF comes out as CR LF.
  first.write("before\n");
  TextWriter* targets[] = {&first, &second};
  Result<bool> copy = copyLines(dir_ / "source.txt", targets, "01-02-2003");
  ASSERT_TRUE(copy && *copy);
  ASSERT_TRUE(first.close());
  ASSERT_TRUE(second.close());
  EXPECT_EQ(test::readFile(dir_ / "first.txt"), "before\r\na\r\nb 01-02-2003\r\n\r\n");
  EXPECT_EQ(test::readFile(dir_ / "second.txt"), "a\r\nb 01-02-2003\r\n\r\n");
}

TEST_F(LineCopyTest, SourceThatCannotBeOpenedWritesNothing) {
  test::writeFile(dir_ / "plain", "x");
  TextWriter list;
  ASSERT_TRUE(list.create(dir_ / "list.txt"));
  TextWriter* targets[] = {&list};
  // The last path leads below a plain file instead of a directory, so it cannot be opened although
  // its first part exists.
  for (const std::string& source : {dir_ / "missing.txt", std::string(), dir_ / "plain/below.txt"}) {
    Result<bool> copy = copyLines(source, targets);  // the empty path: a setting that names no file
    // A source that does not open is a result of false, not a failure, so both are checked.
    ASSERT_TRUE(copy.isOk()) << source;
    EXPECT_FALSE(*copy) << source;
  }
  ASSERT_TRUE(list.close());
  // Not even the closing empty line was written.
  EXPECT_EQ(test::readFile(dir_ / "list.txt"), "");
}

TEST(SubstituteListDate, ReplacesOnlyTheFirstOccurrence) {
  EXPECT_EQ(substituteListDate("%D%D", "DATE"), "DATE%D");
  EXPECT_EQ(substituteListDate("x%", "DATE"), "x%");
  // The first % is followed by another %, so the match starts at the second and the first stays.
  EXPECT_EQ(substituteListDate("%%D", "DATE"), "%DATE");
}

}  // namespace
}  // namespace heraldo
