#pragma once
// The board's area definitions, handed out one area record at a time. The
// source is opened once per run and restarted before every group pass, so
// each pass sees the areas in the order of the definition file.
#include <memory>
#include <string>

#include "areas/area_record.h"
#include "run/config.h"

namespace heraldo {

class AreaSource {
 public:
  // What next() yields besides an area: the end of the areas, or (as a
  // negative error code) a damaged definition file.
  static constexpr int kArea = 1;
  static constexpr int kEnd = 0;

  virtual ~AreaSource() = default;
  // Puts the source back before its first area.
  virtual void restart() = 0;
  // Fills `area` and returns kArea, or returns kEnd or a negative error code.
  virtual int next(AreaRecord& area) = 0;
};

// The board path of the definition file the configuration names:
// FILEAREA.CTL in `maxdir` on a Maximus board, else SYSFILE.DAT in `loradir`.
std::string areaDefinitionPath(const Config& config);

// Opens the definition file; nullptr when it cannot be opened.
std::unique_ptr<AreaSource> openAreaSource(const Config& config);

}  // namespace heraldo
