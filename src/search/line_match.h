#pragma once
// The match test of one line of the all-files list.
#include <cstddef>
#include <string_view>

#include "search/search_dialogue.h"
#include "search/text_finder.h"

namespace heraldo {

// Judges only the first occurrence of the search text in the line (folded to
// lower case unless the request matches case): with option d it must begin
// after the name columns of a list entry, with f within them; with w it must
// have a space or the line's edge on both sides (punctuation is no word
// boundary). Later occurrences are never looked at.
class LineMatcher {
 public:
  explicit LineMatcher(const SearchRequest& request)
      : request_(request), finder_(request.text, request.matchCase) {}

  bool matches(std::string_view line) const { return judges(line, finder_.find(line)); }
  // The same test when the first occurrence is already known to be at `at`
  // (npos: the line holds none).
  bool judges(std::string_view line, std::size_t at) const;
  const TextFinder& finder() const { return finder_; }

 private:
  const SearchRequest& request_;
  TextFinder finder_;
};

}  // namespace heraldo
