#pragma once
// The list entry: the lines written for one file in TEMP.INF and NTEMP.INF
// (and so in announcements, lists and the search). First line:
//
//   columns  1-12  name, upper case, padded (a longer name moves the rest)
//           13-17  size, right-justified: bytes below 1024, else kilobytes
//              18  unit: 'b' or 'k'
//           19-27  date DD-MM-YY, right-justified; YY is year-1900 (101 in 2001)
//           28-29  "* " for a file also in the new-files section, else "  "
//           30-    the first piece of the description (50 characters at most)
//
// Then one line per further piece of the description and one per
// continuation line of FILES.BBS, each indented by 29 + w spaces, where w
// is the counter width (`space`, or 0 with `nocounter`).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace heraldo {

// Columns 1-12 of the first line: the name, padded.
inline constexpr std::size_t kEntryNameColumns = 12;

struct EntryFile {
  std::string name;  // upper case
  std::uint32_t size = 0;
  std::uint16_t dosDate = 0;
};

// "%5u" and the unit letter.
std::string sizeText(std::uint32_t size);
// What the file adds to an area's size total: kilobytes, or 1 below 1024 bytes.
std::uint32_t sizeKbForTotal(std::uint32_t size);
// "DD-MM-YY" with the year less 1900.
std::string dateText(std::uint16_t dosDate);

// The description split into the first piece and the continuation pieces.
//
// Break characters are ' ', '-' and '/'. A piece of width W with indent v
// (first piece: 50 and 0; later pieces: 50 - w, at least 1, and w): when
// its last character (position W-1) is a break character the piece is all W
// characters; otherwise the rightmost break character at a position from
// 35 - v (at least 1) to W - 2 ends it (a real cut: the piece is the text
// before it, and a '-' or '/' starts the rest); with none, the piece is all
// W characters. Spaces at the start of each rest are dropped. A description
// of at most 50 characters without a real cut is one piece; otherwise the
// last rest is a piece too, unless nothing but spaces was left.
std::vector<std::string> descriptionPieces(std::string_view description, unsigned counterWidth);

// A text split into continuation pieces only: every piece of width 50 - w,
// cut as the pieces after the first are. At least one piece (an empty text
// gives one empty piece).
std::vector<std::string> continuationPieces(std::string_view text, unsigned counterWidth);

// All lines of one entry, each ending in '\n'.
std::string listEntryText(const EntryFile& file, bool newMarker, std::string_view description,
                          unsigned counterWidth, const std::vector<std::string_view>& continuation);

}  // namespace heraldo
