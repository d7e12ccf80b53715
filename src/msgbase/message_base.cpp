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
