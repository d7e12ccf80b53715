/*
 * Translates between message numbers and file names, which is how reader and writer tell messages
 * from other files.
 */
#include "msgbase/msg_file_names.h"
#include "platform/ascii_case.h"

#include <cctype>

namespace heraldo {

std::optional<std::uint64_t> msgFileNumber(std::string_view name) {
  // At least one digit must precede the extension, so ".msg" alone has no number.
  if (name.size() < 5) return std::nullopt;
  std::string_view ext = name.substr(name.size() - 4);
  if (!equalsIgnoringCase(ext, ".msg")) return std::nullopt;
  std::string_view digits = name.substr(0, name.size() - 4);
  std::uint64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
    // Capping at every digit keeps long names from overflowing 64 bits.
    if (number > 0xFFFFFFFFu) number = 0xFFFFFFFFu;
  }
  return number;
}

std::string msgFileName(std::uint64_t number) { return std::to_string(number) + ".msg"; }

}  // namespace heraldo
