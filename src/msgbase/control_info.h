#pragma once
// Control information ("kludge lines"): lines that start with SOH (0x01).
// The library form is one string in which every line starts with SOH and no
// CR separates them, closed by a NUL:  01 "MSGID: ..." 01 "PID: ..." 00.
// A *.MSG file stores the same lines in front of the text, each ended by CR.
#include <string>
#include <string_view>

namespace heraldo {

inline constexpr char kSoh = '\x01';
inline constexpr char kCr = '\r';

// The control string as *.MSG text lines: the string ends at its first NUL;
// every non-empty piece between SOHs becomes SOH, the piece, CR.
std::string controlToKludgeLines(std::string_view control);

// Splits a *.MSG text into its leading control lines (given back in the
// library form, without CRs or NUL) and the body that follows them.
void splitLeadingKludges(std::string_view text, std::string& control, std::string& body);

}  // namespace heraldo
