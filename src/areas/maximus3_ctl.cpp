/*
 * Reads a Maximus 3 FILEAREA.CTL in one pass. Each line is split into a keyword and a value and
 * fed to a parser, which holds a stack of open divisions and at most one open area. End FileArea
 * turns the open area into a numbered record; the end of the file is accepted only when nothing is
 * left open and at least one area was found. The first problem stops the reading, and no areas are
 * returned. A separate scan tells this grammar from that of Maximus 2.
 */
#include "areas/maximus3_ctl.h"

#include <optional>
#include <string_view>

#include "areas/maximus3_area.h"
#include "config/text_input_errors.h"
#include "platform/ascii_case.h"

namespace heraldo {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A line split into its keyword (as written) and its value: the rest of the
// line after the blanks that follow the keyword.
struct Statement {
  // Both views point into the line given to statementOf and hold only while that line is
  // unchanged; whatever must outlive it is copied into a string.
  std::string_view keyword;
  std::string_view value;
  std::string word;  // the keyword in lower case; empty for a blank or comment line
};

// "\tDesc\tFiles at the top\t " gives the keyword "Desc", the value "Files at the top" and the
// word "desc". A '%' or ';' further on in the line stays part of the value.
Statement statementOf(std::string_view line) {
  Statement s;
  line = trimBlanks(line);
  if (line.empty() || line.front() == '%') return s;
  std::size_t end = 0;
  while (end < line.size() && !isBlank(line[end])) ++end;
  s.keyword = line.substr(0, end);
  s.value = trimBlanks(line.substr(end));
  s.word = lowerCase(s.keyword);
  return s;
}

std::string firstWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  return std::string(text.substr(0, end));
}

// The statements of one file, fed line by line.
class CtlParser {
 public:
  CtlParser(std::string path, std::string maxdir) : path_(std::move(path)), maxdir_(std::move(maxdir)) {}

  Status take(std::string_view line, std::uint64_t number) {
    const Statement s = statementOf(line);
    if (s.word.empty()) return Status::ok();
    if (s.word == "filedivisionbegin") return beginDivision(s, number);
    if (s.word == "filedivisionend") return endDivision(number);
    if (s.word == "filearea") return beginArea(s, number);
    // Only the first word after End counts, so End lines for other kinds of block are passed over.
    if (s.word == "end" && lowerCase(firstWord(s.value)) == "filearea") return endArea(number);
    if (isAreaKeyword(s.word)) return areaValue(s, number);
    return Status::ok();  // a keyword that does not concern heraldo
  }

  // An open area is reported before an open division, and of several open divisions the innermost
  // is named. The areas are moved out, so this is called once, after the last line.
  Result<std::vector<AreaRecord>> finish(std::uint64_t lastLine) {
    if (area_) return notClosed();
    if (!divisions_.empty())
      return problem(divisions_.back().line,
                     "FileDivisionBegin " + divisions_.back().name + " is not closed by FileDivisionEnd");
    if (areas_.empty()) return problem(lastLine, "no FileArea block found");
    return std::move(areas_);
  }

 private:
  struct Division {
    std::string name;  // dotted
    std::uint64_t line;
  };

  static bool isAreaKeyword(const std::string& word) {
    return word == "acs" || word == "desc" || word == "download" || word == "filelist" || word == "type";
  }

  Status problem(std::uint64_t line, const std::string& what) const {
    return Status(kErrAreaFile, path_ + ", line " + std::to_string(line), what);
  }
  // Needs an open area, since it takes the name from it. It reports the line where the area began,
  // not the one where the missing end was noticed.
  Status notClosed() const {
    return problem(areaLine_, "FileArea " + area_->name + " is not closed by End FileArea");
  }
  std::string division() const { return divisions_.empty() ? std::string() : divisions_.back().name; }

  Status beginDivision(const Statement& s, std::uint64_t number) {
    if (area_) return notClosed();
    if (s.value.empty()) return problem(number, std::string(s.keyword) + " without a name");
    // The stack holds full names: "cds" opened inside "files" is stored as "files.cds", so closing
    // a division needs no more than a pop. Words after the name are not used.
    divisions_.push_back(Division{maximus3AreaName(division(), firstWord(s.value)), number});
    return Status::ok();
  }

  Status endDivision(std::uint64_t number) {
    if (area_) return notClosed();
    if (divisions_.empty()) return problem(number, "FileDivisionEnd without FileDivisionBegin");
    divisions_.pop_back();
    return Status::ok();
  }

  Status beginArea(const Statement& s, std::uint64_t number) {
    if (area_) return notClosed();
    if (s.value.empty()) return problem(number, std::string(s.keyword) + " without a name");
    area_.emplace();
    area_->name = maximus3AreaName(division(), firstWord(s.value));
    areaLine_ = number;
    return Status::ok();
  }

  Status endArea(std::uint64_t number) {
    if (!area_) return problem(number, "End FileArea without FileArea");
    if (area_->download.empty()) return problem(areaLine_, "FileArea " + area_->name + " has no Download");
    // Area numbers are 16-bit and signed. With 32766 areas stored the next gets 32767, the highest
    // that fits; one more would overflow the cast below.
    if (areas_.size() >= 32767) return problem(areaLine_, "more than 32767 file areas");
    areas_.push_back(maximus3AreaRecord(*area_, maxdir_, static_cast<std::int16_t>(areas_.size() + 1)));
    area_.reset();
    return Status::ok();
  }

  // A repeated keyword replaces the earlier value, except Type, whose options add up over several
  // lines.
  Status areaValue(const Statement& s, std::uint64_t number) {
    if (!area_) return problem(number, std::string(s.keyword) + " outside a FileArea block");
    if (s.value.empty()) return problem(number, std::string(s.keyword) + " without a value");
    const std::string value(s.value);
    if (s.word == "acs") area_->access = value;
    else if (s.word == "desc") area_->description = value;
    else if (s.word == "download") area_->download = value;
    else if (s.word == "filelist") area_->fileList = value;
    else appendTypes(s.value);
    return Status::ok();
  }

  void appendTypes(std::string_view value) {
    // After trimming, the text is empty or starts with a word, so each round takes at least one
    // character and the loop ends. "Slow Staged" gives two types.
    while (!(value = trimBlanks(value)).empty()) {
      std::string type = firstWord(value);
      value.remove_prefix(type.size());
      area_->types.push_back(std::move(type));
    }
  }

  const std::string path_;
  const std::string maxdir_;
  std::vector<Division> divisions_;
  std::optional<Maximus3Area> area_;
  std::uint64_t areaLine_ = 0;
  std::vector<AreaRecord> areas_;
};

}  // namespace

// Reads from the file's current place and leaves it behind the deciding line, so the areas must
// then be read from the start again. Lines starting with ';' are skipped as Maximus 2 comments,
// and any word that begins with "area" decides for Maximus 2. Other keywords decide nothing.
bool holdsMaximus3Blocks(TextReader& file) {
  std::string line;
  while (file.readLine(line)) {
    const Statement s = statementOf(line);
    if (s.word.empty() || s.word.front() == ';') continue;
    if (s.word == "filearea" || s.word == "filedivisionbegin") return true;
    if (s.word.starts_with("area")) return false;
  }
  return false;
}

Result<std::vector<AreaRecord>> readMaximus3Ctl(TextReader& file, const std::string& maxdir) {
  CtlParser parser(file.path(), maxdir);
  std::string line;
  while (file.readLine(line)) {
    if (Status status = parser.take(line, file.linesRead()); !status) return status;
  }
  // Checked before finish(), as a text that breaks off early would otherwise be reported as an
  // unclosed block.
  if (Status problem = textInputStatus(file); !problem) return problem;
  return parser.finish(file.linesRead());
}

}  // namespace heraldo
