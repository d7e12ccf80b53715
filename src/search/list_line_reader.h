#pragma once
// The all-files list as the search reads it: through a line buffer of 79
// characters. A longer line comes back in pieces of 79 characters (the last
// piece holds what is left), each read as a line of its own; a line of 79
// characters or fewer comes back whole.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "search/list_text.h"

namespace heraldo {

inline constexpr std::size_t kListLineWidth = 79;

class ListLineReader {
 public:
  explicit ListLineReader(ListText& text) : text_(text) {}

  // The next line of at most 79 characters; false once the file is used up.
  // The view holds as ListText's lines do (see there, and beforeMoving).
  bool next(std::string_view& line);
  void beforeMoving(std::function<void()> call) { text_.beforeMoving(std::move(call)); }

  // The list's bytes read so far from the start of `line` on, and the
  // generation that tells when they have moved (see ListText).
  std::string_view readFrom(std::string_view line) const { return text_.readFrom(line); }
  std::uint64_t generation() const { return text_.generation(); }

 private:
  ListText& text_;
  std::string_view rest_;  // what is left of the file line being handed out
  bool pending_ = false;   // rest_ still has a piece to hand out
};

}  // namespace heraldo
