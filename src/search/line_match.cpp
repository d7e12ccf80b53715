#include "search/line_match.h"

#include "search/letter_case.h"

namespace heraldo {

bool LineMatcher::matches(std::string_view line) {
  std::string_view subject = line;
  if (!request_.matchCase) {
    folded_.assign(line);
    foldLettersToLower(folded_);
    subject = folded_;
  }
  const std::string& text = request_.text;
  const std::size_t at = subject.find(text);
  if (at == std::string_view::npos) return false;

  if (request_.inDescription && at < kFileNameColumns) return false;
  if (request_.inFileName && at >= kFileNameColumns) return false;
  if (request_.wholeWords) {
    const std::size_t end = at + text.size();
    if (at > 0 && subject[at - 1] != ' ') return false;
    if (end < subject.size() && subject[end] != ' ') return false;
  }
  return true;
}

}  // namespace heraldo
