#include "search/line_match.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/ascii_case.h"

namespace heraldo {
namespace {

bool equalsFolded(std::string_view piece, std::string_view foldedText) {
  for (std::size_t i = 0; i < piece.size(); ++i) {
    if (lowerAscii(piece[i]) != foldedText[i]) return false;
  }
  return true;
}

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Where the folded text first occurs in the line folded to lower case. No
// folded copy of the line is made: eight bytes at a time are tested for the
// text's first character in either case (OR-ing in 0x20 turns both cases of
// a letter into the lower one, and other bytes into something that is at
// worst a false candidate), and only the candidates are compared.
std::size_t findFolded(std::string_view line, std::string_view foldedText) {
  if (foldedText.empty()) return 0;
  if (foldedText.size() > line.size()) return std::string_view::npos;
  const auto first = static_cast<unsigned char>(foldedText[0]);
  const unsigned char caseBit = first >= 'a' && first <= 'z' ? 0x20 : 0;
  const auto isCandidate = [&](char c) {
    return (static_cast<unsigned char>(c) | caseBit) == first;
  };
  const auto matchesAt = [&](std::size_t at) {
    return isCandidate(line[at]) && equalsFolded(line.substr(at, foldedText.size()), foldedText);
  };
  const std::uint64_t wordCaseBits = kOnes * caseBit;
  const std::uint64_t wordFirst = kOnes * first;
  const std::size_t end = line.size() - foldedText.size() + 1;  // past the last possible start
  std::size_t at = 0;
  for (; at + 8 <= end; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + at, sizeof word);
    const std::uint64_t diff = (word | wordCaseBits) ^ wordFirst;
    // The high bit of each byte of diff that is zero (a candidate) is set,
    // and possibly of bytes above the lowest such one: those are checked.
    std::uint64_t candidates = (diff - kOnes) & ~diff & kHighBits;
    if constexpr (std::endian::native == std::endian::little) {
      for (; candidates != 0; candidates &= candidates - 1) {
        const std::size_t k = at + static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
        if (matchesAt(k)) return k;
      }
    } else if (candidates != 0) {
      for (std::size_t k = at; k < at + 8; ++k) {
        if (matchesAt(k)) return k;
      }
    }
  }
  for (; at < end; ++at) {
    if (matchesAt(at)) return at;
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
