/*
 * Supplies the padded columns and the titled top from which the report boxes are put together.
 */
#include "lists/report_box.h"

namespace heraldo::box {

std::string leftAligned(std::string_view text, std::size_t width) {
  std::string result(text);
  // resize() would cut a longer text, hence the test.
  if (result.size() < width) result.resize(width, ' ');
  return result;
}

std::string rightAligned(std::uint64_t number, std::size_t width) {
  std::string digits = std::to_string(number);
  // Also keeps the unsigned subtraction below from wrapping.
  if (digits.size() >= width) return digits;
  return std::string(width - digits.size(), ' ') + digits;
}

std::string topWithTitle(std::string_view title) {
  std::string text;
  text += kTopLeft;
  text += std::string(76, kHorizontal);
  text += kTopRight;
  text += '\n';
  // 77 columns and the closing bar make 78, the width of the rule above.
  text += leftAligned(std::string(1, kVertical) + " " + std::string(title), 77);
  text += kVertical;
  text += '\n';
  return text;
}

}  // namespace heraldo::box
