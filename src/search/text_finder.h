#pragma once
// Finding the search text in a run of list bytes: without regard to case
// (only A-Z fold) unless the request matches case.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace heraldo {

class TextFinder {
 public:
  // `text` is already lower case unless `matchCase`.
  TextFinder(std::string_view text, bool matchCase);

  // Where the text first occurs in `bytes`; npos when it does not.
  std::size_t find(std::string_view bytes) const;
  std::size_t size() const { return text_.size(); }

 private:
  bool occursAt(const char* at) const;

  std::string text_;
  bool matchCase_;
  // Per byte of a word: the text's first and last character, and the bit
  // OR-ed into the list's bytes before comparing with them (0x20 for a
  // letter, so that both of its cases compare equal).
  std::uint64_t firstBytes_ = 0, firstCaseBits_ = 0;
  std::uint64_t lastBytes_ = 0, lastCaseBits_ = 0;
};

}  // namespace heraldo
