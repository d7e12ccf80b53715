#pragma once
#include <cstddef>
#include <string>

namespace heraldo {

// Folds the letters A to Z to lower case and leaves every other byte alone
// (code page 437 letters above 127 are never folded).
inline char foldLetter(char c) {
  // Branch-free, so that folding whole lines stays cheap on large lists.
  const unsigned char byte = static_cast<unsigned char>(c);
  const bool upper = static_cast<unsigned char>(byte - 'A') < 26;
  return static_cast<char>(byte | (upper << 5));
}

inline void foldLettersToLower(char* text, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) text[i] = foldLetter(text[i]);
}

inline void foldLettersToLower(std::string& text) { foldLettersToLower(text.data(), text.size()); }

}  // namespace heraldo
