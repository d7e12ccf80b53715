#include "config/config_reader.h"
#include "config/text_input_errors.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/host_path.h"
#include "platform/text_file.h"
#include "config/errors.h"

namespace heraldo {
namespace {

bool isWhite(char c) { return c == ' ' || c == '\t'; }

std::string cut(std::string_view s, std::size_t width) {
  return std::string(s.substr(0, width));
}

// Text rule: everything after the first blank, the blanks after it skipped.
// None when the line holds no blank.
std::optional<std::string> textArgument(std::string_view line) {
  std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  std::size_t start = line.find_first_not_of(' ', blank);
  if (start == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(start));
}

// The text up to the first blank or tab.
std::string firstWord(std::string_view text) {
  return std::string(text.substr(0, text.find_first_of(" \t")));
}

// A directory value ends in a separator; the text given keeps room for it.
std::string directoryValue(std::string_view given) {
  return withDirSeparator(cut(given, kPathWidth - 1));
}

// Number rule, as a scanf pattern "%s %d<sep>%d<sep>...": a word of
// non-blank characters, then numbers; white space is skipped before each
// number, a separator character must follow the previous number directly.
// Returns the numbers read until the first one that fails; a number too
// large for any field comes back as kHuge (with its sign), so that the
// range checks below see it.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view line) : line_(line) {
    while (pos_ < line_.size() && !isWhite(line_[pos_])) ++pos_;  // the word
  }

  static constexpr std::int64_t kHuge = std::int64_t{1} << 40;

  std::optional<std::int64_t> number() {
    while (pos_ < line_.size() && isWhite(line_[pos_])) ++pos_;
    std::size_t p = pos_;
    bool negative = false;
    if (p < line_.size() && (line_[p] == '+' || line_[p] == '-')) negative = line_[p++] == '-';
    std::size_t digitsStart = p;
    std::int64_t value = 0;
    while (p < line_.size() && std::isdigit(static_cast<unsigned char>(line_[p]))) {
      value = std::min(kHuge, value * 10 + (line_[p] - '0'));
      ++p;
    }
    if (p == digitsStart) return std::nullopt;
    pos_ = p;
    return negative ? -value : value;
  }

  bool literal(char c) {
    if (pos_ < line_.size() && line_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

bool inRange(std::int64_t n, std::int64_t low, std::int64_t high) { return n >= low && n <= high; }

// Zone 1-65535, net and node 0-65535: anything else would be stored as
// another address (or as zone 0, "no address").
std::optional<FidoAddress> parseAddress(std::string_view line) {
  NumberScanner scan(line);
  auto zone = scan.number();
  if (!zone || !inRange(*zone, 1, 65535) || !scan.literal(':')) return std::nullopt;
  auto net = scan.number();
  if (!net || !inRange(*net, 0, 65535) || !scan.literal('/')) return std::nullopt;
  auto node = scan.number();
  if (!node || !inRange(*node, 0, 65535)) return std::nullopt;
  return FidoAddress{static_cast<std::int16_t>(*zone), static_cast<std::int16_t>(*net),
                     static_cast<std::int16_t>(*node)};
}

// A number for an 8-bit field (0-255); none when missing or out of range.
std::optional<std::uint8_t> parseByteNumber(std::string_view line) {
  NumberScanner scan(line);
  auto n = scan.number();
  if (!n || !inRange(*n, 0, 255)) return std::nullopt;
  return static_cast<std::uint8_t>(*n);
}

// "%s" and up to 20 "%d": the numbers read; empty when there is no first one
// or when one of them does not fit a 16-bit field.
std::vector<std::int32_t> parseNumberList(std::string_view line) {
  NumberScanner scan(line);
  std::vector<std::int32_t> numbers;
  while (numbers.size() < static_cast<std::size_t>(kListSlots)) {
    auto n = scan.number();
    if (!n) break;
    if (!inRange(*n, -32768, 65535)) return {};
    numbers.push_back(static_cast<std::int32_t>(*n));
  }
  return numbers;
}

template <typename T, std::size_t N>
void fillList(std::array<T, N>& slots, const std::vector<std::int32_t>& numbers) {
  slots.fill(static_cast<T>(unusedSlot));
  for (std::size_t i = 0; i < numbers.size() && i < N; ++i) slots[i] = static_cast<T>(numbers[i]);
}

// Every keyword a line may begin with (the reader takes a line by its
// beginning, so a longer word still counts).
constexpr std::string_view kKeywords[] = {
    "address", "aka", "tag", "echotosslog", "semaphore", "chrs", "newfilesdays", "space", "loradir",
    "maxdir", "filebasedir", "sysop", "to", "origin", "alllistname", "newlistname", "alllistheader",
    "alllistfooter", "newlistheader", "newlistfooter", "resultfile", "htmllistname", "jsonlistname",
    "feedname", "feedlength", "webbaseurl", "webareaurl", "htmlareapages", "consolecharset", "quiet",
    "resultappend", "forcemulti", "forceheaderleft", "maketoplist", "makeareastat", "cdfilelist",
    "nocounter", "area", "subject", "group", "announceto", "grouplistname", "header", "footer",
    "minlevel", "maxlevel", "nolist", "noannounce", "dizimport", "dizsettle"};

bool beginsWithKeyword(std::string_view lower) {
  return std::any_of(std::begin(kKeywords), std::end(kKeywords),
                     [&](std::string_view k) { return lower.starts_with(k); });
}

// A level line's word is one of the level names (or the start of one), not
// just a word whose first letter happens to select a level.
bool namesLevel(std::string_view lowerLine) {
  static constexpr std::string_view kLevelNames[] = {"twit",  "disgrace", "limited", "normal",
                                                     "worthy", "privil", "favored", "extra",
                                                     "clerk", "asstsysop", "sysop", "hidden"};
  std::size_t blank = lowerLine.find(' ');
  std::size_t start = lowerLine.find_first_not_of(' ', blank);
  if (blank == std::string_view::npos || start == std::string_view::npos) return false;
  std::string_view word = lowerLine.substr(start);
  word = word.substr(0, word.find_first_of(" \t"));
  return std::any_of(std::begin(kLevelNames), std::end(kLevelNames),
                     [&](std::string_view name) { return name.starts_with(word); });
}

// The state of one reading of the file.
class ConfigParser {
 public:
  explicit ConfigParser(Settings& settings) : s_(settings), c_(settings.config) {}

  // Carries out one prepared line; kErrNone or the line's error.
  ErrorCode line(const std::string& line, const std::string& lower);
  // Notes what the line given as read looks like but is not taken as.
  void noteLine(std::uint16_t number, const std::string& line, const std::string& lower);
  // After the last line: the checks of the whole file, and the group count.
  ErrorCode finish();

 private:
  void warn(const std::string& text) {
    s_.readerWarnings.push_back("HERALDO.CFG line " + std::to_string(lineNumber_) + ": " + text);
  }
  // The field keeps `width` characters of the value; a longer one is cut
  // and names another file or text than the one written.
  std::string fitted(const std::string& line, const std::string& value, std::size_t width) {
    if (value.size() > width)
      warn("the value of " + firstWord(line) + " is longer than " + std::to_string(width) +
           " characters and is cut to them.");
    return cut(value, width);
  }
  ErrorCode textSetting(const std::string& line, std::string& field, std::size_t width, ErrorCode error) {
    auto arg = textArgument(line);
    if (!arg) return error;
    field = fitted(line, *arg, width);
    return kErrNone;
  }
  ErrorCode directorySetting(const std::string& line, std::string& field, ErrorCode error) {
    auto arg = textArgument(line);
    if (!arg) return error;
    field = directoryValue(fitted(line, *arg, kPathWidth - 1));
    return kErrNone;
  }
  ErrorCode groupKeyword(const std::string& line, const std::string& lower);
  // "Chrs <identifier> <level>": kept as "<identifier> <level>".
  ErrorCode chrsSetting(const std::string& line) {
    auto arg = textArgument(line);
    if (!arg) return kErrChrsArg;
    std::string identifier = firstWord(*arg);
    std::string rest = arg->substr(identifier.size());
    std::size_t digits = rest.find_first_not_of(" \t");
    if (digits == std::string::npos || !std::isdigit(static_cast<unsigned char>(rest[digits])))
      return kErrChrsArg;
    std::size_t end = rest.find_first_not_of("0123456789", digits);
    std::string level = rest.substr(digits, end == std::string::npos ? end : end - digits);
    level.erase(0, std::min(level.find_first_not_of('0'), level.size() - 1));  // "02" is 2
    if (level.size() > 3) return kErrChrsArg;
    c_.chrs = cut(identifier, kCharsetWidth) + " " + level;
    return kErrNone;
  }

  // "ConsoleCharset CP437" or "ConsoleCharset UTF-8" (any case; "UTF8"
  // too). Another value is refused by name: a console left in the wrong
  // character set would garble every line unnoticed.
  ErrorCode consoleCharsetSetting(const std::string& line) {
    auto arg = textArgument(line);
    if (!arg) return kErrConsoleCharsetArg;
    const std::string value = firstWord(*arg);
    const std::string lower = lowerCase(value);
    if (lower == "cp437") c_.consoleUtf8 = false;
    else if (lower == "utf-8" || lower == "utf8") c_.consoleUtf8 = true;
    else {
      refusedValue_ = value;
      return kErrConsoleCharsetArg;
    }
    return kErrNone;
  }

  // "WebBaseUrl https://bbs.example.org/files": the address the web pages
  // and the feed link to. Only an http or https address is taken: the value
  // goes into every link a caller follows.
  // A web address for a link: http or https, nothing after it that could
  // leave a quoted attribute, no blank or control byte; without its
  // trailing '/'. None when it is not one.
  static std::optional<std::string> webAddress(std::string value) {
    const std::string lower = lowerCase(value);
    const bool web = (lower.starts_with("http://") && lower.size() > 7) ||
                     (lower.starts_with("https://") && lower.size() > 8);
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
      const auto byte = static_cast<unsigned char>(c);
      return byte > 0x20 && byte < 0x7F && std::string_view("\"<>'`").find(c) == std::string_view::npos;
    });
    if (!web || !plain) return std::nullopt;
    while (value.ends_with('/')) value.pop_back();
    return value;
  }

  // "WebBaseUrl https://bbs.example.org/files": the address the web pages
  // and the feed link to. Only an http or https address is taken: the value
  // goes into every link a caller follows.
  ErrorCode webBaseUrlSetting(const std::string& line) {
    auto arg = textArgument(line);
    if (!arg) return kErrWebBaseUrlArg;
    std::string value = firstWord(*arg);
    std::optional<std::string> address = webAddress(value);
    if (!address) {
      refusedValue_ = value;
      return kErrWebBaseUrlArg;
    }
    c_.webBaseUrl = *address;
    return kErrNone;
  }

  // "WebAreaUrl D:\FILES\UTILS\ https://files.example.org/utils": the
  // download address of the areas whose download directory that is. One
  // line per directory; a later line for the same directory wins.
  ErrorCode webAreaUrlSetting(const std::string& line) {
    auto arg = textArgument(line);
    if (!arg) return kErrWebAreaUrlArg;
    const std::string directory = firstWord(*arg);
    std::string rest = arg->substr(directory.size());
    rest.erase(0, std::min(rest.find_first_not_of(" \t"), rest.size()));
    std::optional<std::string> address = webAddress(firstWord(rest));
    if (!address) {
      refusedValue_ = *arg;
      return kErrWebAreaUrlArg;
    }
    c_.webAreaUrls.push_back({directory, *address});
    return kErrNone;
  }

  // "FeedLength 50": the most entries the feed holds. Anything but a whole
  // number in range is refused by name rather than taken in part.
  ErrorCode feedLengthSetting(const std::string& line) {
    auto arg = textArgument(line);
    const std::string value = arg ? firstWord(*arg) : std::string();
    const bool digits = !value.empty() && value.size() <= 4 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const int n = digits ? std::stoi(value) : 0;
    if (n < 1 || n > kMaxFeedLength) {
      refusedValue_ = value;
      return kErrFeedLengthArg;
    }
    c_.feedLength = static_cast<std::uint16_t>(n);
    return kErrNone;
  }

  // "DizSettle <minutes>": a whole number from 0 to kMaxDizSettleMinutes.
  // Anything else is refused by name: a wait read as another number would
  // describe files that are still arriving, or never describe any.
  ErrorCode dizSettleSetting(const std::string& line) {
    auto arg = textArgument(line);
    const std::string value = arg ? firstWord(*arg) : std::string();
    const bool digits = !value.empty() && value.size() <= 5 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoul(value) > kMaxDizSettleMinutes) {
      refusedValue_ = value;
      return kErrDizSettleArg;
    }
    c_.dizSettleMinutes = static_cast<std::uint16_t>(std::stoul(value));
    return kErrNone;
  }

 public:
  // The value a refusal names (empty for the others).
  const std::string& refusedValue() const { return refusedValue_; }

 private:
  std::string refusedValue_;
  Settings& s_;
  Config& c_;
  int groups_ = 0;  // subject lines read; the current group is the last
  int areas_ = 0;   // area lines read; the current message area is the last
  std::uint16_t lineNumber_ = 0;
};

ErrorCode ConfigParser::line(const std::string& line, const std::string& lower) {
  struct Text {
    std::string_view keyword;
    std::string Config::*field;
    std::size_t width;
    ErrorCode error;
  };
  static const Text kTexts[] = {
      {"sysop", &Config::sysop, kNameWidth, kErrSysop},
      {"to", &Config::to, kNameWidth, kErrTo},
      {"origin", &Config::origin, kOriginWidth, kErrOrigin},
      {"alllistname", &Config::alllistname, kPathWidth, kErrAllListNameArg},
      {"newlistname", &Config::newlistname, kPathWidth, kErrNewListNameArg},
      {"alllistheader", &Config::alllistheader, kPathWidth, kErrListHeaderFooterArg},
      {"alllistfooter", &Config::alllistfooter, kPathWidth, kErrListHeaderFooterArg},
      {"newlistheader", &Config::newlistheader, kPathWidth, kErrListHeaderFooterArg},
      {"newlistfooter", &Config::newlistfooter, kPathWidth, kErrListHeaderFooterArg},
      {"resultfile", &Config::resultfile, kPathWidth, kErrResultFileArg},
      {"htmllistname", &Config::htmllistname, kPathWidth, kErrHtmlListNameArg},
      {"jsonlistname", &Config::jsonlistname, kPathWidth, kErrJsonListNameArg},
      {"feedname", &Config::feedname, kPathWidth, kErrFeedNameArg},
  };
  struct Switch {
    std::string_view keyword;
    bool Config::*field;
    bool value;
  };
  static const Switch kSwitches[] = {
      {"resultappend", &Config::resultappend, true},
      {"forcemulti", &Config::forcemulti, true},
      {"forceheaderleft", &Config::forceheaderleft, true},
      {"maketoplist", &Config::maketoplist, true},
      {"makeareastat", &Config::makeareastat, true},
      {"cdfilelist", &Config::cdfilelist, true},
      {"nocounter", &Config::counter, false},
      {"quiet", &Config::quiet, true},
      {"htmlareapages", &Config::htmlAreaPages, true},
      {"dizimport", &Config::dizImport, true},
  };

  if (lower.starts_with("address")) {
    auto address = parseAddress(line);
    if (!address) return kErrAddressFormat;
    c_.address = *address;
    return kErrNone;
  }
  if (lower.starts_with("aka")) {
    if (areas_ == 0) return kErrNone;
    auto address = parseAddress(line);
    if (!address) return kErrAddressFormat;
    s_.areas[static_cast<std::size_t>(areas_ - 1)].aka = *address;
    return kErrNone;
  }
  if (lower.starts_with("tag")) {
    if (areas_ == 0) return kErrNone;
    auto arg = textArgument(line);
    if (!arg) return kErrTagArg;
    s_.areas[static_cast<std::size_t>(areas_ - 1)].tag = fitted(line, firstWord(*arg), kTagWidth);
    return kErrNone;
  }
  if (lower.starts_with("echotosslog")) return textSetting(line, c_.echoTossLog, kPathWidth, kErrEchoTossLogArg);
  if (lower.starts_with("semaphore")) return textSetting(line, c_.semaphore, kPathWidth, kErrSemaphoreArg);
  if (lower.starts_with("chrs")) return chrsSetting(line);
  if (lower.starts_with("consolecharset")) return consoleCharsetSetting(line);
  if (lower.starts_with("webbaseurl")) return webBaseUrlSetting(line);
  if (lower.starts_with("webareaurl")) return webAreaUrlSetting(line);
  if (lower.starts_with("feedlength")) return feedLengthSetting(line);
  if (lower.starts_with("dizsettle")) return dizSettleSetting(line);
  if (lower.starts_with("newfilesdays")) {
    auto n = parseByteNumber(line);
    if (!n) return kErrNewFilesDays;
    c_.newfilesdays = *n;
    return kErrNone;
  }
  if (lower.starts_with("space")) {
    auto n = parseByteNumber(line);
    if (!n) return kErrSpaceArg;
    c_.space = *n;
    return kErrNone;
  }
  if (lower.starts_with("loradir")) return directorySetting(line, c_.loradir, kErrLoraDir);
  if (lower.starts_with("maxdir")) {
    ErrorCode rc = directorySetting(line, c_.maxdir, kErrLoraDir);
    if (rc == kErrNone) c_.maximusMode = true;
    return rc;
  }
  if (lower.starts_with("filebasedir")) return directorySetting(line, c_.filebasedir, kErrFilebaseDir);
  for (const Text& t : kTexts) {
    if (lower.starts_with(t.keyword)) return textSetting(line, c_.*t.field, t.width, t.error);
  }
  for (const Switch& sw : kSwitches) {
    if (lower.starts_with(sw.keyword)) {
      c_.*sw.field = sw.value;
      return kErrNone;
    }
  }
  if (lower.starts_with("area")) {
    if (areas_ == kMaxMessageAreas) return kErrTooManyAreas;
    auto arg = textArgument(line);
    ++areas_;
    if (!arg) return kErrAreaArg;
    s_.areas[static_cast<std::size_t>(areas_ - 1)].path = fitted(line, *arg, kAreaPathWidth);
    return kErrNone;
  }
  if (lower.starts_with("subject")) {
    if (groups_ == kMaxGroups) return kErrTooManyGroups;
    auto arg = textArgument(line);
    ++groups_;
    if (!arg) return kErrSubjectArg;
    s_.groups[static_cast<std::size_t>(groups_ - 1)].subject = fitted(line, *arg, kSubjectWidth);
    return kErrNone;
  }
  return groupKeyword(line, lower);
}

// Keywords of the current group; ignored while there is none.
ErrorCode ConfigParser::groupKeyword(const std::string& line, const std::string& lower) {
  bool isGroup = lower.starts_with("group") && !lower.starts_with("grouplist");
  bool known = isGroup || lower.starts_with("announceto") || lower.starts_with("grouplistname") ||
               lower.starts_with("header") || lower.starts_with("footer") ||
               lower.starts_with("minlevel") || lower.starts_with("maxlevel") ||
               lower.starts_with("nolist") || lower.starts_with("noannounce");
  if (!known || groups_ == 0) return kErrNone;
  GroupConfig& g = s_.groups[static_cast<std::size_t>(groups_ - 1)];
  if (isGroup || lower.starts_with("announceto")) {
    std::vector<std::int32_t> numbers = parseNumberList(line);
    if (numbers.empty()) return kErrGroupNumbers;
    if (isGroup) fillList(g.group, numbers);
    else fillList(g.announceto, numbers);
    return kErrNone;
  }
  if (lower.starts_with("grouplistname")) return textSetting(line, g.grouplistname, kPathWidth, kErrGroupListNameArg);
  if (lower.starts_with("header")) return textSetting(line, g.header, kPathWidth, kErrHeaderArg);
  if (lower.starts_with("footer")) return textSetting(line, g.footer, kPathWidth, kErrFooterArg);
  if (lower.starts_with("minlevel") || lower.starts_with("maxlevel")) {
    std::uint8_t level = levelFromWord(lower);
    if (level == 0) return kErrLevel;
    if (!namesLevel(lower))
      warn(firstWord(line) + " takes only the first letter of its word: level " + std::to_string(level) + ".");
    (lower.starts_with("minlevel") ? g.minlevel : g.maxlevel) = level;
    return kErrNone;
  }
  if (lower.starts_with("nolist")) g.list = false;
  else g.announce = false;  // noannounce
  return kErrNone;
}

void ConfigParser::noteLine(std::uint16_t number, const std::string& line, const std::string& lower) {
  lineNumber_ = number;
  if (!line.empty() && isWhite(line[0])) {
    const std::size_t start = lower.find_first_not_of(" \t");
    if (start != std::string::npos && beginsWithKeyword(std::string_view(lower).substr(start)))
      warn("an indented line is ignored: " + line.substr(start, lower.find_first_of(" \t", start) - start) +
           " does not count here.");
    return;
  }
  const std::size_t wordEnd = line.find(' ');
  if (beginsWithKeyword(lower) && line.substr(0, wordEnd).find('\t') != std::string::npos)
    warn("a tab follows " + line.substr(0, line.find('\t')) +
         "; only a blank separates a keyword from its value.");
}

ErrorCode ConfigParser::finish() {
  if (c_.loradir.empty()) return kErrLoraDir;
  if (c_.filebasedir.empty()) return kErrFilebaseDir;
  if (c_.sysop.empty()) return kErrSysop;
  if (c_.to.empty()) return kErrTo;
  if (c_.origin.empty()) return kErrOrigin;
  if (c_.address.zone == 0) return kErrAddress;
  if (areas_ == 0) return kErrNoArea;
  if (groups_ == 0) return kErrNoSubject;
  for (MessageArea& area : s_.areas) {
    if (area.aka.zone == 0) area.aka = c_.address;
  }
  s_.groupCount = groups_;
  return kErrNone;
}

// Comment cut at the first ';', trailing blanks removed.
std::string prepareLine(std::string line) {
  std::size_t semicolon = line.find(';');
  if (semicolon != std::string::npos) line.resize(semicolon);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

std::uint8_t levelFromWord(std::string_view lowerLine) {
  std::size_t blank = lowerLine.find(' ');
  if (blank == std::string_view::npos) return 0;
  std::size_t p = lowerLine.find_first_not_of(' ', blank);
  if (p == std::string_view::npos) return 0;
  static constexpr std::string_view kLetters = "tdlnwpfecash";
  std::size_t index = kLetters.find(lowerLine[p]);
  if (index == std::string_view::npos) return 0;
  return static_cast<std::uint8_t>(16 * (index + 1));
}

Status readConfig(Settings& settings, std::uint16_t& configLine, std::string_view path) {
  configLine = 0;
  TextReader file;
  if (!file.open(path)) {
    if (file.problem() == TextProblem::NotRegularFile) return textInputStatus(file);
    return kErrConfigMissing;
  }
  ConfigParser parser(settings);
  std::string raw;
  for (;;) {
    bool gotLine = file.readLine(raw);
    if (!gotLine) raw.clear();  // the read that meets the end still counts
    ++configLine;
    if (gotLine) {
      std::string line = prepareLine(raw);
      const std::string lower = lowerCase(line);
      parser.noteLine(configLine, line, lower);
      if (ErrorCode error = parser.line(line, lower); error != kErrNone)
        return Status(error, parser.refusedValue());
    } else {
      break;
    }
  }
  // The line that could not be read is the one counted last.
  if (file.problem() == TextProblem::LineTooLong) return Status(kErrLineTooLong, "The line");
  if (file.problem() == TextProblem::ReadFailed) return Status(kErrReadFailed, std::string(path));
  file.close();
  if (ErrorCode error = parser.finish(); error != kErrNone) return error;
  return Status::ok();
}

}  // namespace heraldo
