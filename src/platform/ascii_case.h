#pragma once
// Letter case as DOS and OS/2 names and keywords know it: only A-Z and a-z
// change, whatever the locale, so names and keywords compare alike on every
// host. Bytes above 127 (code page 437 letters) are never folded.
#include <cstddef>
#include <string>
#include <string_view>

namespace heraldo {

inline char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Branch-free, so that folding whole lines stays cheap on large lists.
inline char lowerAscii(char c) {
  const unsigned char byte = static_cast<unsigned char>(c);
  const bool upper = static_cast<unsigned char>(byte - 'A') < 26;
  return static_cast<char>(byte | (upper << 5));
}

inline void foldToLower(char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) text[i] = lowerAscii(text[i]);
}

inline std::string upperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = upperAscii(c);
  return upper;
}

inline std::string lowerCase(std::string_view text) {
  std::string lower(text);
  foldToLower(lower.data(), lower.size());
  return lower;
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

}  // namespace heraldo
