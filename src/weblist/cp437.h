#pragma once
// Code page 437, the board's character set, as Unicode for the web lists.
//
// Bytes 0x80-0xFF become the characters the IBM PC shows for them (box
// drawing, accented letters, Greek, symbols; 0xFF is the no-break space).
// Control bytes show as the PC shows them too (0x01 a smiling face, 0x10 a
// triangle, 0x7F a house), so that no control character reaches a page or
// a JSON string; only the tab stays a tab, and NUL becomes a space.
#include <string>
#include <string_view>

namespace heraldo {

// The UTF-8 form of one byte (1 to 3 bytes long).
std::string_view cp437Utf8(unsigned char byte);

// Appends `text` (code page 437) converted to UTF-8.
void appendCp437AsUtf8(std::string& out, std::string_view text);

}  // namespace heraldo
