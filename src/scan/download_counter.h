#pragma once
// Download counters: a description may begin with "[n]", the number of
// downloads the board keeps there. They feed the top-downloads table.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace heraldo {

// The decimal number after the leading '[' of a description, read as C's
// atoi would (white space, a sign, digits), held to the 32-bit range; 0
// when there is none.
std::int32_t downloadCount(std::string_view description);

// A description split into its counter field "[n]" (digits, blanks around
// them allowed) and the text after it, without the blanks that follow.
// None, and the description whole, when it does not begin with such a field.
struct CounterField {
  std::optional<std::int32_t> count;
  std::string_view text;
};
CounterField splitCounterField(std::string_view description);

// The top-downloads text of a file: the name padded to 14 characters, then
// the description from its '['; 70 characters at most.
std::string topDownloadsText(std::string_view upperName, std::string_view description);

}  // namespace heraldo
