#pragma once
// A stored message as text for a person checking a base (msgdump).
#include <string>

#include "msgbase/area_reader.h"

namespace heraldo {

// Number, header fields, addresses, attributes, UMSGID (Squish only; a JAM
// message shows date received and destination only when it has them), the
// control lines with SOH shown as "^A", a blank line, then the text with CR
// shown as line ends. Lines end in '\n'.
std::string dumpMessage(const StoredMessage& message, AreaType type);

// "NAME" or "NAME|NAME" for the set attribute bits, "none" when none is set:
// *.MSG / Squish attribute words and JAM attribute words.
std::string attributeNames(std::uint32_t attributes);
std::string jamAttributeNames(std::uint32_t attributes);

}  // namespace heraldo
