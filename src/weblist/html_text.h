#pragma once
// Text of the board (code page 437) in an HTML page: converted to UTF-8 and
// escaped, so that no name or description can open a tag or an entity. The
// same escaping serves element content and quoted attribute values.
#include <string>
#include <string_view>

namespace heraldo {

void appendHtmlText(std::string& out, std::string_view cp437Text);
// The same with tabs turned into spaces (a tab shows as a space in a table
// cell anyway); the file tables keep tabs for themselves.
void appendHtmlCellText(std::string& out, std::string_view cp437Text);

}  // namespace heraldo
