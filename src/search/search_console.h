#pragma once
// The console as the search sees it. runSearch wires these to the real
// console; tests drive them from strings.
#include <functional>
#include <string>
#include <string_view>

namespace heraldo {

struct SearchConsole {
  // One typed line without its line end; false at end of input.
  std::function<bool(std::string&)> readLine;
  // One key without echo; -1 at end of input.
  std::function<int()> readKey;
  // Text for standard output.
  std::function<void(std::string_view)> print;
};

}  // namespace heraldo
