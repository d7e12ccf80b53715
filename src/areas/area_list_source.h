#pragma once
// Area definitions read whole when they are opened (Maximus 3's, whose
// blocks and divisions are checked before the first area is used), handed
// out in file order in every pass.
#include <cstddef>
#include <vector>

#include "areas/area_source.h"

namespace heraldo {

class AreaListSource : public AreaSource {
 public:
  explicit AreaListSource(std::vector<AreaRecord> areas) : areas_(std::move(areas)) {}
  void restart() override { next_ = 0; }
  Next next() override {
    if (next_ == areas_.size()) return std::optional<AreaRecord>();
    return std::optional<AreaRecord>(areas_[next_++]);
  }

 private:
  std::vector<AreaRecord> areas_;
  std::size_t next_ = 0;
};

}  // namespace heraldo
