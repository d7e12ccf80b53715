#pragma once
// The pieces of an announcement text. Message texts end their lines with a
// single CR and hold no NUL (the NUL ends the message in the hand-off file).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

// A text file copied as one block of message lines (header, footer,
// section file). A file that cannot be opened, or an empty name, gives an
// empty block. Otherwise every line is written followed by CR and the block
// closes with one empty line (the read that meets the end of the file), so
// an empty file gives a single CR. A line ends at its first NUL byte; a long
// line is written whole and the copy goes on.
std::string copyFileBlock(std::string_view boardPath);

// The lines of a text file as a message may carry them: without line ends,
// each cut at its first NUL. None when the file cannot be opened or the
// name is empty; the failure when it cannot be read as text.
Result<std::optional<std::vector<std::string>>> readMessageLines(std::string_view boardPath);
// The same lines handed over one at a time, for a file that need not be
// held whole (the lines before a failure are handed over too). True when
// the file was read to its end, false when it could not be opened.
Result<bool> forEachMessageLine(std::string_view boardPath, const std::function<void(std::string)>& visit);

// "*** Total: <K>k in <N> file[s] ***" CR.
std::string totalsLine(std::uint32_t sizeKb, std::uint32_t newFiles);

// CR CR "--- Heraldo/2 v<version>" CR.
std::string tearline();

// " * Origin: <origin> (<zone>:<net>/<node>)" CR, numbers unsigned 16-bit;
// the origin text is held to its configured width.
std::string originLine(std::string_view origin, const FidoAddress& address);

// "<zone>:<net>/<node>", each number in decimal as an unsigned 16-bit value.
std::string addressText(const FidoAddress& address);

}  // namespace heraldo
