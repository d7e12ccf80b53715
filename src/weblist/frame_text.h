#pragma once
// The sysop's header and footer texts for the web page: the lines the text
// lists copy, without the closing empty line those add.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace heraldo {

// The lines of the file; with a list date, the first "%D" of each line
// becomes that date. None when the file cannot be opened (or no file is
// named).
std::optional<std::vector<std::string>> readFrameText(std::string_view boardPath,
                                                      std::optional<std::string_view> listDate);

}  // namespace heraldo
