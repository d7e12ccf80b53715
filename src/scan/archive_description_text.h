#pragma once
// The text of an archive's description member (FILE_ID.DIZ, DESC.SDI) made
// fit for FILES.BBS and the lists: it is outside text, written for a DOS
// screen, often as ANSI art.
#include <string>
#include <string_view>
#include <vector>

namespace heraldo {

// The most lines a description keeps.
inline constexpr std::size_t kMaxDescriptionLines = 20;

// The description's lines, cleaned:
// - printable ASCII and the code page 437 characters 0x80 to 0xFF are kept;
// - ANSI escape sequences (ESC [ parameters final-byte, and ESC with one
//   character) are removed, and so is every other control character;
// - a tab moves to the next column that is a multiple of 8, as on the DOS
//   screen the text was written for;
// - CR LF, LF and a lone CR each end a line; SUB (0x1A, the DOS end of file)
//   ends the text;
// - blanks at the end of a line are removed, empty lines at the start and
//   the end dropped, and at most kMaxDescriptionLines lines kept.
// No lines: there is no description. Lines are not wrapped to a width here.
std::vector<std::string> cleanArchiveDescription(std::string_view raw);

}  // namespace heraldo
