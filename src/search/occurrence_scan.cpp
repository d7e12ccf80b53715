#include "search/occurrence_scan.h"

namespace heraldo {

std::size_t OccurrenceScan::firstIn(std::string_view line, std::string_view readFrom,
                                    std::uint64_t generation) {
  // Looked for anew only when the last occurrence found lies behind us or
  // the bytes have moved.
  if (!looked_ || generation != generation_ || next_ < line.data()) {
    const std::size_t at = finder_.find(readFrom);
    none_ = at == std::string_view::npos;
    next_ = readFrom.data() + (none_ ? readFrom.size() : at);
    generation_ = generation;
    looked_ = true;
  }
  // An occurrence that runs past the line's end belongs to no line; nor
  // does any later one begin in this line and end within it.
  const char* lineEnd = line.data() + line.size();
  if (none_ || next_ > lineEnd || static_cast<std::size_t>(lineEnd - next_) < finder_.size())
    return std::string_view::npos;
  return static_cast<std::size_t>(next_ - line.data());
}

}  // namespace heraldo
