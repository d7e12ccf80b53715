#pragma once
#include <string>

namespace heraldo {

// Folds the letters A to Z to lower case and leaves every other byte alone
// (code page 437 letters above 127 are never folded).
inline void foldLettersToLower(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

}  // namespace heraldo
