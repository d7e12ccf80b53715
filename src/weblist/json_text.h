#pragma once
// Text of the board (code page 437) as a JSON string: converted to UTF-8,
// quoted, with '"' and '\' escaped. The conversion leaves no control
// character but the tab, which is written as \t.
#include <string>
#include <string_view>

namespace heraldo {

void appendJsonString(std::string& out, std::string_view cp437Text);

}  // namespace heraldo
