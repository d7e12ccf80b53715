#include "search/line_match.h"

#include <cstring>

#include "platform/ascii_case.h"

namespace heraldo {
namespace {

// The first place in [from, end) of the line that holds `lower` or `upper`;
// `end` when there is none.
std::size_t findEither(std::string_view line, std::size_t from, std::size_t end, char lower,
                       char upper) {
  const char* base = line.data();
  const void* hit = std::memchr(base + from, lower, end - from);
  std::size_t found = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - base) : end;
  if (upper != lower) {
    hit = std::memchr(base + from, upper, found - from);
    if (hit) found = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
  }
  return found;
}

bool equalsFolded(std::string_view piece, std::string_view foldedText) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (lowerAscii(piece[i]) != foldedText[i]) return false;
  }
  return true;
}

// Where the folded text first occurs in the line folded to lower case. No
// folded copy of the line is made: only the places that hold the text's
// first character in either case are compared, which keeps long lists fast.
std::size_t findFolded(std::string_view line, std::string_view foldedText) {
  if (foldedText.empty()) return 0;
  if (foldedText.size() > line.size()) return std::string_view::npos;
  const char first = foldedText[0];
  const char firstUpper =
      first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
  const std::size_t end = line.size() - foldedText.size() + 1;  // past the last possible start
  for (std::size_t at = findEither(line, 0, end, first, firstUpper); at < end;
       at = findEither(line, at + 1, end, first, firstUpper)) {
    if (equalsFolded(line.substr(at, foldedText.size()), foldedText)) return at;
  }
  return std::string_view::npos;
}

}  // namespace

bool LineMatcher::matches(std::string_view line) const {
  const std::string& text = request_.text;
  const std::size_t at = request_.matchCase ? line.find(text) : findFolded(line, text);
  if (at == std::string_view::npos) return false;

  if (request_.inDescription && at < kFileNameColumns) return false;
  if (request_.inFileName && at >= kFileNameColumns) return false;
  if (request_.wholeWords) {
    const std::size_t end = at + text.size();
    if (at > 0 && line[at - 1] != ' ') return false;
    if (end < line.size() && line[end] != ' ') return false;
  }
  return true;
}

}  // namespace heraldo
