/*
 * Converts control lines between the library form and *.MSG text, one direction per function.
 */
#include "msgbase/control_info.h"

namespace heraldo {

std::string controlToKludgeLines(std::string_view control) {
  control = control.substr(0, control.find('\0'));
  std::string lines;
  std::size_t pos = 0;
  while (pos <= control.size()) {
    std::size_t next = control.find(kSoh, pos);
    // The piece before the leading SOH is empty and skipped: SOH "A" SOH "B" becomes SOH "A" CR
    // SOH "B" CR.
    std::string_view piece = control.substr(pos, next == std::string_view::npos ? next : next - pos);
    if (!piece.empty()) {
      lines += kSoh;
      lines += piece;
      lines += kCr;
    }
    if (next == std::string_view::npos) break;
    pos = next + 1;
  }
  return lines;
}

// control is cleared before text is read, so text must not be a view of it.
void splitLeadingKludges(std::string_view text, std::string& control, std::string& body) {
  control.clear();
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == kSoh) {
    std::size_t end = text.find(kCr, pos);
    if (end == std::string_view::npos) end = text.size();
    control.append(text.substr(pos, end - pos));
    // A last line without CR ends at the text's end, leaving an empty body.
    pos = end < text.size() ? end + 1 : end;
    if (pos < text.size() && text[pos] == '\n') ++pos;  // CR LF from some editors
  }
  body.assign(text.substr(pos));
}

}  // namespace heraldo
