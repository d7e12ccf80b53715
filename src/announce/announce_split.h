#pragma once
// Splitting an announcement that is too long for heraldow's reader
// (kMaxMessageText bytes before the NUL) into several messages to the same
// area. Cuts fall between the units of the section file, never inside an
// entry; a part that starts inside an area repeats the area's section
// header. Every entry goes into exactly one part.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "announce/section_file.h"

namespace heraldo {

// A block of CR-ended lines held to at most `max` bytes: cut after the last
// whole line that fits, or, when not even the first line fits, inside it
// (then closed with CR). Used only where a block alone would overrun a
// message.
std::string cutBlock(std::string_view block, std::size_t max);

// The file blocks of the parts, each at most `room` bytes including its
// closing empty line (room >= 1). A unit that would overrun a part on its
// own is cut to fit by cutBlock; there is always at least one part.
std::vector<std::string> splitFileBlocks(const SectionFile& section, std::size_t room);

// The subject of part `part` of `parts`: the subject followed by
// " (part/parts)", the subject cut so that the whole fits `width`
// characters. One part keeps the subject as it is.
std::string partSubject(std::string_view subject, std::size_t part, std::size_t parts,
                        std::size_t width);

}  // namespace heraldo
