/*
 * Formats one file as the lines of a list entry and holds the wrapping rules for descriptions.
 * cutPiece picks where a single piece ends. descriptionPieces and continuationPieces call it
 * repeatedly on what is left, dropping leading spaces between cuts, and differ in that only the
 * former starts with a piece of the full 50 columns. listEntryText puts the first piece behind
 * name, size and date and indents everything after it.
 */
#include "scan/list_entry.h"

#include <algorithm>
#include <cstdio>

namespace heraldo {
namespace {

constexpr std::size_t kFirstPieceWidth = 50;
constexpr std::size_t kDescriptionColumn = 29;  // characters before the first piece
constexpr std::ptrdiff_t kShortestCutPiece = 35;

bool isBreak(char c) { return c == ' ' || c == '-' || c == '/'; }

struct Cut {
  std::size_t pieceLength;
  bool real;  // ended at a break character before the piece's last position
};

// REQUIRES: text.size() >= width >= 1.
Cut cutPiece(std::string_view text, std::size_t width, unsigned indent) {
  // The break character stays in the piece here, so nothing is lost and the cut does not count as
  // real.
  if (isBreak(text[width - 1])) return {width, false};
  // Signed, because an indent above 35 makes the difference negative. The floor of 1 keeps a piece
  // from being empty, so the callers' loops always move on.
  std::ptrdiff_t lowest = std::max<std::ptrdiff_t>(1, kShortestCutPiece - static_cast<std::ptrdiff_t>(indent));
  // With a width of 1, p starts at -1 and the loop is skipped; an unsigned p would wrap.
  for (std::ptrdiff_t p = static_cast<std::ptrdiff_t>(width) - 2; p >= lowest; --p) {
    if (isBreak(text[static_cast<std::size_t>(p)])) return {static_cast<std::size_t>(p), true};
  }
  return {width, false};
}

std::string_view withoutLeadingSpaces(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// From a counter width of 50 on, the subtraction would reach zero or wrap, so the width stays at
// 1.
std::size_t continuationWidth(unsigned counterWidth) {
  return counterWidth < kFirstPieceWidth ? kFirstPieceWidth - counterWidth : 1;
}

}  // namespace

std::string sizeText(std::uint32_t size) {
  char text[16];
  // 1023 gives " 1023b" and 1024 gives "    1k"; kilobytes are rounded down.
  if (size < 1024) std::snprintf(text, sizeof text, "%5ub", static_cast<unsigned>(size));
  else std::snprintf(text, sizeof text, "%5uk", static_cast<unsigned>(size / 1024));
  return text;
}

std::uint32_t sizeKbForTotal(std::uint32_t size) { return size < 1024 ? 1 : size / 1024; }

std::string dateText(std::uint16_t dosDate) {
  char text[24];
  // Day in the low 5 bits, month in the next 4, years since 1980 above: 10853 is 21, 3 and 5, so
  // "05-03-101".
  std::snprintf(text, sizeof text, "%02u-%02u-%02u", static_cast<unsigned>(dosDate & 31),
                static_cast<unsigned>((dosDate >> 5) & 15), static_cast<unsigned>(80 + (dosDate >> 9)));
  return text;
}

std::vector<std::string> descriptionPieces(std::string_view description, unsigned counterWidth) {
  std::vector<std::string> pieces;
  // Shorter texts must leave here, as cutPiece reads the character at width - 1.
  if (description.size() < kFirstPieceWidth) {
    pieces.emplace_back(description);
    return pieces;
  }
  Cut cut = cutPiece(description, kFirstPieceWidth, 0);
  pieces.emplace_back(description.substr(0, cut.pieceLength));
  // A text of exactly 50 characters is done unless a real cut shortened it; then its rest still
  // has to follow.
  if (!cut.real && description.size() <= kFirstPieceWidth) return pieces;

  const std::size_t width = continuationWidth(counterWidth);
  std::string_view rest = withoutLeadingSpaces(description.substr(cut.pieceLength));
  while (rest.size() > width) {
    cut = cutPiece(rest, width, counterWidth);
    pieces.emplace_back(rest.substr(0, cut.pieceLength));
    rest = withoutLeadingSpaces(rest.substr(cut.pieceLength));
  }
  // A real cut leaves the break character and what follows it: a rest can
  // only be empty when the text ended in spaces after a whole piece.
  if (!rest.empty()) pieces.emplace_back(rest);
  return pieces;
}

std::vector<std::string> continuationPieces(std::string_view text, unsigned counterWidth) {
  const std::size_t width = continuationWidth(counterWidth);
  std::vector<std::string> pieces;
  std::string_view rest = text;
  while (rest.size() > width) {
    const Cut cut = cutPiece(rest, width, counterWidth);
    pieces.emplace_back(rest.substr(0, cut.pieceLength));
    rest = withoutLeadingSpaces(rest.substr(cut.pieceLength));
  }
  // An empty text never enters the loop, and the second test gives it its one empty piece.
  if (!rest.empty() || pieces.empty()) pieces.emplace_back(rest);
  return pieces;
}

std::string listEntryText(const EntryFile& file, bool newMarker, std::string_view description,
                          unsigned counterWidth, const std::vector<std::string_view>& continuation) {
  std::string name = file.name;
  // Pads only; resizing a longer name would cut it.
  if (name.size() < kEntryNameColumns) name.resize(kEntryNameColumns, ' ');
  char date[16];
  // Nine columns hold a three-digit year such as "05-03-101"; a two-digit year gets one space in
  // front.
  std::snprintf(date, sizeof date, "%9s", dateText(file.dosDate).c_str());

  std::vector<std::string> pieces = descriptionPieces(description, counterWidth);
  const std::string indent(kDescriptionColumn + counterWidth, ' ');
  // pieces[0] exists even for an empty description.
  std::string text = name + sizeText(file.size) + date + (newMarker ? "* " : "  ") + pieces[0] + "\n";
  for (std::size_t i = 1; i < pieces.size(); ++i) text += indent + pieces[i] + "\n";
  for (std::string_view line : continuation) {
    text += indent;
    text += line;
    text += "\n";
  }
  return text;
}

}  // namespace heraldo
