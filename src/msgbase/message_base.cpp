#include "msgbase/message_base.h"

#include "msgbase/base_kind.h"
#include "msgbase/failure.h"

namespace heraldo {

Area::~Area() = default;

void Area::close() {
  if (closed_) return;
  closed_ = true;
  release();
  if (openCount_) --*openCount_;
}

Result<std::unique_ptr<Area>> MessageBase::openArea(std::string_view name, OpenMode mode,
                                                    AreaType type, const AreaOptions& options) {
  const BaseKind& kind = baseKindOf(type);
  // A base named by its files' stem needs a stem: without one its files
  // would be ".sqd" and the like, hidden, wherever the path ends.
  if (name.empty() || (kind.namedByStem() && (name.back() == '\\' || name.back() == '/')))
    return baseFailure("the area path \"" + std::string(name) + "\" names no area");
  Result<std::unique_ptr<Area>> area = kind.open(name, mode, options);
  if (!area) return area;
  (*area)->openCount_ = openCount_;
  ++*openCount_;
  return area;
}

}  // namespace heraldo
