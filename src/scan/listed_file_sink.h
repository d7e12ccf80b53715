#pragma once
// Lists beside the section files (the web page and the JSON list) receive
// what the area scan lists, file by file, in the same pass: each area as its
// scan starts and ends, and between them each file written into its section.
// Only scans whose group is listed feed a sink, so a sink sees exactly the
// areas and files of the all-files list, in its order.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "formats/area_record.h"

namespace heraldo {

struct ListedFile {
  std::string_view name;  // upper case
  std::uint32_t size = 0;
  std::uint16_t dosDate = 0;
  // The download counter in front of the description ("[12] ..."); none
  // when the description has none or counters are off (nocounter).
  std::optional<std::int32_t> counter;
  // The description without the counter field, whole (not split into pieces).
  std::string_view description;
  // The continuation lines from FILES.BBS, from their third character on.
  std::span<const std::string_view> continuation;
  // The name as it is in the area directory (the letter case of the disk),
  // for download links; empty when not known.
  std::string_view diskName;
  // Dated within NewFilesDays of the list date: also in the new-files list.
  bool recent = false;
};

class ListedFileSink {
 public:
  virtual ~ListedFileSink() = default;
  virtual void beginArea(const AreaRecord& area) = 0;
  virtual void file(const ListedFile& file) = 0;
  // `sizeKb` is the area's size total as the lists count it.
  virtual void endArea(std::uint32_t files, std::uint32_t sizeKb) = 0;
};

// The sink of scans whose files no list beside the section files receives.
class NoListedFiles final : public ListedFileSink {
 public:
  void beginArea(const AreaRecord&) override {}
  void file(const ListedFile&) override {}
  void endArea(std::uint32_t, std::uint32_t) override {}
};

}  // namespace heraldo
