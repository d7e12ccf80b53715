#include "search/list_line_reader.h"

namespace heraldo {

bool ListLineReader::next(std::string_view& line) {
  if (!pending_ && !text_.next(rest_)) return false;
  line = rest_.substr(0, kListLineWidth);
  rest_.remove_prefix(line.size());
  // An empty line is one piece; a longer one has more while text is left.
  pending_ = !rest_.empty();
  return true;
}

}  // namespace heraldo
