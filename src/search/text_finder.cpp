#include "search/text_finder.h"

#include <bit>
#include <cstring>

#include "platform/ascii_case.h"

namespace heraldo {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t caseBitOf(char folded, bool matchCase) {
  return !matchCase && folded >= 'a' && folded <= 'z' ? 0x20 : 0;
}

// Eight list bytes, the first in the lowest byte of the word.
std::uint64_t loadWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) {
    word = 0;
    for (int i = 7; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return word;
}

// The high bit of every byte of the word that equals the pattern's byte
// after the case bit is OR-ed in; bytes above such a byte may be marked too
// (the borrow runs on), which costs a comparison but never misses one.
std::uint64_t equalBytes(std::uint64_t word, std::uint64_t caseBits, std::uint64_t pattern) {
  const std::uint64_t diff = (word | caseBits) ^ pattern;
  return (diff - kOnes) & ~diff & kHighBits;
}

}  // namespace

TextFinder::TextFinder(std::string_view text, bool matchCase) : text_(text), matchCase_(matchCase) {
  if (text_.empty()) return;
  firstBytes_ = kOnes * static_cast<unsigned char>(text_.front());
  lastBytes_ = kOnes * static_cast<unsigned char>(text_.back());
  firstCaseBits_ = kOnes * caseBitOf(text_.front(), matchCase_);
  lastCaseBits_ = kOnes * caseBitOf(text_.back(), matchCase_);
}

bool TextFinder::occursAt(const char* at) const {
  if (matchCase_) return std::memcmp(at, text_.data(), text_.size()) == 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (lowerAscii(at[i]) != text_[i]) return false;
  }
  return true;
}

// Eight starts at a time are tested for the text's first character and,
// as far on as the text is long, its last one; only starts that pass both
// are compared whole. No folded copy of the bytes is made.
std::size_t TextFinder::find(std::string_view bytes) const {
  const std::size_t n = text_.size();
  if (n == 0) return 0;
  if (n > bytes.size()) return std::string_view::npos;
  const char* data = bytes.data();
  const std::size_t starts = bytes.size() - n + 1;
  std::size_t at = 0;
  for (; at + 8 <= starts; at += 8) {
    std::uint64_t candidates = equalBytes(loadWord(data + at), firstCaseBits_, firstBytes_) &
                               equalBytes(loadWord(data + at + n - 1), lastCaseBits_, lastBytes_);
    for (; candidates != 0; candidates &= candidates - 1) {
      const std::size_t k = at + static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
      if (occursAt(data + k)) return k;
    }
  }
  for (; at < starts; ++at) {
    if (occursAt(data + at)) return at;
  }
  return std::string_view::npos;
}

}  // namespace heraldo
