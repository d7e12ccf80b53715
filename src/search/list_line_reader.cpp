#include "search/list_line_reader.h"

namespace heraldo {

bool ListLineReader::next(std::string& line) {
  if (!pending_) {
    if (!readLine_(whole_)) return false;
    rest_ = 0;
    if (whole_.size() <= kListLineWidth) {  // the common case: hand the line over whole
      line.swap(whole_);
      return true;
    }
  }
  line.assign(whole_, rest_, kListLineWidth);
  rest_ += line.size();
  // An empty line is one piece; a longer one has more while text is left.
  pending_ = rest_ < whole_.size();
  return true;
}

}  // namespace heraldo
