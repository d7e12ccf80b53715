#pragma once
// The text of a group's announcement: header block, file block (the section
// file), totals line, footer block, tearline and origin line, lines ended
// by CR. The message's closing NUL is not part of the text. The section
// file is read as the texts are made, never held whole.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "formats/handoff_record.h"
#include "config/config.h"

namespace heraldo {

// Header and footer blocks of a split announcement are held to this size
// when they would leave a part less than kMinEntryRoom bytes for entries.
inline constexpr std::size_t kMaxFrameBlock = 16000;
inline constexpr std::size_t kMinEntryRoom = 16000;

// What every message of one group carries alike.
struct GroupText {
  std::string headerBlock;
  std::string sectionPath;
  bool haveSection = false;     // the section file can be read
  std::size_t fileBlockSize = 0;  // its lines with CR, and the closing empty line
  std::string totals;
  std::string footerBlock;
};

GroupText readGroupText(const GroupConfig& group, std::string_view sectionFilePath,
                        std::uint32_t newFiles, std::uint32_t sizeKb);

// The texts of the group's announcement to one message area, handed over
// one at a time with their part number and the number of parts. One text
// when it fits heraldow's reader (kMaxMessageText bytes); otherwise the
// entries are spread over several texts that each fit, every one with the
// header block, its share of the entries, the totals line of the whole
// group, the footer block, tearline and origin.
using AnnouncementPart = std::function<bool(const std::string& text, std::size_t part, std::size_t parts)>;
// False as soon as `emit` returns false.
bool announcementTexts(const GroupText& group, std::string_view origin, const FidoAddress& address,
                       const AnnouncementPart& emit);

}  // namespace heraldo
