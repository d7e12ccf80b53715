#include "scan/archive_description_text.h"

#include <cstddef>

namespace heraldo {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kEndOfFile = '\x1a';
constexpr std::size_t kTabWidth = 8;

bool isKept(unsigned char c) { return (c >= 0x20 && c < 0x7f) || c >= 0x80; }

// The index after the escape sequence that starts at `at` (an ESC). A
// sequence cut short by a byte that cannot belong to it ends before that
// byte, which is then read as text.
std::size_t afterEscape(std::string_view raw, std::size_t at) {
  std::size_t i = at + 1;
  if (i >= raw.size()) return i;
  const unsigned char next = static_cast<unsigned char>(raw[i]);
  if (next != '[') return next >= 0x20 && next < 0x7f ? i + 1 : i;
  // Control sequence: parameter bytes 0x30-0x3F, intermediate bytes
  // 0x20-0x2F, one final byte 0x40-0x7E.
  for (++i; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c >= 0x40 && c <= 0x7e) return i + 1;
    if (c < 0x20 || c > 0x3f) return i;
  }
  return i;
}

void removeTrailingBlanks(std::string& line) {
  const std::size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
}

}  // namespace

std::vector<std::string> cleanArchiveDescription(std::string_view raw) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    if (c == kEndOfFile) break;
    if (c == kEscape) {
      i = afterEscape(raw, i);
      continue;
    }
    ++i;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i < raw.size() && raw[i] == '\n') ++i;
      lines.emplace_back();
    } else if (c == '\t') {
      std::string& line = lines.back();
      line.append(kTabWidth - line.size() % kTabWidth, ' ');
    } else if (isKept(static_cast<unsigned char>(c))) {
      lines.back() += c;
    }
  }
  for (std::string& line : lines) removeTrailingBlanks(line);
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  std::vector<std::string> kept;
  for (std::size_t i = first; i < lines.size() && kept.size() < kMaxDescriptionLines; ++i) {
    kept.push_back(std::move(lines[i]));
  }
  while (!kept.empty() && kept.back().empty()) kept.pop_back();
  return kept;
}

}  // namespace heraldo
