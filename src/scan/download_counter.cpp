/*
 * Reads the counter at the front of a description in two ways and builds the top-downloads text.
 * downloadCount is lenient: it takes a sign, needs no closing bracket and gives 0 when it finds no
 * number. splitCounterField accepts only a whole field and otherwise hands the description back
 * untouched. Both hold large numbers at INT32_MAX.
 */
#include "scan/download_counter.h"

#include <algorithm>
#include <cstdint>

namespace heraldo {
namespace {

constexpr std::size_t kTopTextWidth = 70;
constexpr std::size_t kTopNameWidth = 14;

bool isCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::int32_t downloadCount(std::string_view description) {
  if (description.empty() || description[0] != '[') return 0;
  std::size_t i = 1;
  while (i < description.size() && isCSpace(description[i])) ++i;
  bool negative = false;
  if (i < description.size() && (description[i] == '+' || description[i] == '-')) {
    negative = description[i] == '-';
    ++i;
  }
  std::int64_t value = 0;
  for (; i < description.size() && description[i] >= '0' && description[i] <= '9'; ++i) {
    value = value * 10 + (description[i] - '0');
    // Stopping here keeps the 64-bit value from overflowing, however many digits follow.
    if (value > INT32_MAX) {
      value = INT32_MAX;
      break;
    }
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

CounterField splitCounterField(std::string_view description) {
  if (description.empty() || description[0] != '[') return {std::nullopt, description};
  std::size_t i = description.find_first_not_of(' ', 1);
  // With nothing but blanks after the bracket both positions are npos, the loop does not run, and
  // the equality test below rejects the input.
  const std::size_t digits = i;
  std::int64_t value = 0;
  // The value is held at the limit but the digits are still consumed, so the closing bracket can
  // be found after them.
  for (; i < description.size() && description[i] >= '0' && description[i] <= '9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (description[i] - '0'), INT32_MAX);
  if (i == digits || i == std::string_view::npos) return {std::nullopt, description};
  i = description.find_first_not_of(' ', i);
  if (i == std::string_view::npos || description[i] != ']') return {std::nullopt, description};
  std::size_t text = description.find_first_not_of(' ', i + 1);
  return {static_cast<std::int32_t>(value),
          text == std::string_view::npos ? std::string_view() : description.substr(text)};
}

std::string topDownloadsText(std::string_view upperName, std::string_view description) {
  std::string text(upperName);
  if (text.size() < kTopNameWidth) text.resize(kTopNameWidth, ' ');
  // At most 56 characters of description fit after a padded name; a longer name leaves less room,
  // and the cut below restores the limit of 70.
  text += description.substr(0, kTopTextWidth - kTopNameWidth);
  if (text.size() > kTopTextWidth) text.resize(kTopTextWidth);
  return text;
}

}  // namespace heraldo
