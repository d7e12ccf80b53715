/*
 * Decides whether one known position of the search text meets every option set in the request.
 */
#include "search/line_match.h"

#include "scan/list_entry.h"

namespace heraldo {

bool LineMatcher::judges(std::string_view line, std::size_t at) const {
  if (at == std::string_view::npos) return false;
  if (request_.inDescription && at < kEntryNameColumns) return false;
  // Only the start counts: a text beginning in the last name column may run past it.
  if (request_.inFileName && at >= kEntryNameColumns) return false;
  if (request_.wholeWords) {
    const std::size_t end = at + finder_.size();
    if (at > 0 && line[at - 1] != ' ') return false;
    if (end < line.size() && line[end] != ' ') return false;
  }
  return true;
}

}  // namespace heraldo
