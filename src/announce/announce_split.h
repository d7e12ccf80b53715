#pragma once
// Splitting an announcement that is too long for heraldow's reader
// (kMaxMessageText bytes before the NUL) into several messages to the same
// area. Cuts fall between the units of the section file, never inside an
// entry; a part that starts inside an area repeats the area's section
// header. Every entry goes into exactly one part.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "announce/section_file.h"

namespace heraldo {

// A block of CR-ended lines held to at most `max` bytes: cut after the last
// whole line that fits, or, when not even the first line fits, inside it
// (then closed with CR). Used only where a block alone would overrun a
// message.
std::string cutBlock(std::string_view block, std::size_t max);

// Gathers the units of a section file, given in order, into the file blocks
// of the parts, each at most `room` bytes including its closing empty line
// (room >= 1), and hands each block on as it is complete. A unit that would
// overrun a part on its own is cut to fit by cutBlock; there is always at
// least one part.
class BlockSplitter {
 public:
  BlockSplitter(std::size_t room, std::function<void(std::string block)> emit)
      : space_(room - 1), emit_(std::move(emit)) {}
  void unit(const SectionUnit& unit, const std::string& areaHeader);
  // After the last unit.
  void end();

 private:
  std::size_t space_;  // room less the closing empty line of every block
  std::function<void(std::string block)> emit_;
  std::string current_;
  bool emitted_ = false;
};

// The subject of part `part` of `parts`: the subject followed by
// " (part/parts)", the subject cut so that the whole fits `width`
// characters. One part keeps the subject as it is.
std::string partSubject(std::string_view subject, std::size_t part, std::size_t parts,
                        std::size_t width);

}  // namespace heraldo
