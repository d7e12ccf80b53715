#include "msgbase/message_base.h"

#include "msgbase/jam_area.h"
#include "msgbase/msg_area.h"
#include "msgbase/squish_area.h"

namespace heraldo {

Area::~Area() = default;

void Area::close() {
  if (closed_) return;
  closed_ = true;
  release();
  if (openCount_) --*openCount_;
}

std::unique_ptr<Area> MessageBase::openArea(std::string_view name, OpenMode mode, AreaType type,
                                            std::string* why, const AreaOptions& options) {
  // A base named by its files' stem needs a stem: without one its files
  // would be ".sqd" and the like, hidden, wherever the path ends.
  const bool namedByStem = type != AreaType::Msg;
  if (name.empty() || (namedByStem && (name.back() == '\\' || name.back() == '/'))) {
    if (why) *why = "the area path \"" + std::string(name) + "\" names no area";
    return nullptr;
  }
  std::unique_ptr<Area> area;
  switch (type) {
    case AreaType::Msg:
      area = MsgArea::open(name, mode, options, why);
      break;
    case AreaType::Squish:
      area = SquishArea::open(name, mode, options, why);
      break;
    case AreaType::Jam:
      area = JamArea::open(name, mode, options, why);
      break;
  }
  if (!area) {
    if (why && why->empty()) *why = "unknown area type";
    return nullptr;
  }
  area->openCount_ = openCount_;
  ++*openCount_;
  return area;
}

}  // namespace heraldo
