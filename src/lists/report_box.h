#pragma once
// Pieces of the report boxes: code page 437 line-drawing bytes and the
// column rules shared by both reports.
#include <cstdint>
#include <string>
#include <string_view>

namespace heraldo::box {

inline constexpr char kTopLeft = '\xDA';          // ┌
inline constexpr char kTopRight = '\xBF';         // ┐
inline constexpr char kBottomLeft = '\xC0';       // └
inline constexpr char kBottomRight = '\xD9';      // ┘
inline constexpr char kVertical = '\xB3';         // │
inline constexpr char kHorizontal = '\xC4';       // ─
inline constexpr char kDouble = '\xCD';           // ═
inline constexpr char kDoubleLeft = '\xC6';       // ╞
inline constexpr char kDoubleRight = '\xB5';      // ╡
inline constexpr char kTeeLeft = '\xC3';          // ├
inline constexpr char kTeeRight = '\xB4';         // ┤
inline constexpr char kTeeDown = '\xC2';          // ┬
inline constexpr char kTeeUp = '\xC1';            // ┴
inline constexpr char kDoubleCross = '\xD8';      // ╪

// `text` padded with spaces to `width`; a longer text stays whole.
std::string leftAligned(std::string_view text, std::size_t width);
// `number` in decimal, padded in front to `width`; a wider number stays whole
// and pushes the rest of its row to the right.
std::string rightAligned(std::uint64_t number, std::size_t width);

// "┌", 76 "─", "┐" and the title line "│ <title>" padded to 77, "│".
std::string topWithTitle(std::string_view title);

}  // namespace heraldo::box
