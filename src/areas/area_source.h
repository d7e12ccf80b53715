#pragma once
// The board's area definitions, handed out one area record at a time. The
// source is opened once per run and restarted before every group pass, so
// each pass sees the areas in the order of the definition file.
#include <memory>
#include <string>

#include "formats/area_record.h"
#include "config/config.h"
#include "config/errors.h"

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
  // After next() returned an error code: the failure, naming the file where
  // its message does.
  virtual Status failure(int code) const { return static_cast<ErrorCode>(code); }
};

// The board path of the definition file the configuration names:
// FILEAREA.CTL in `maxdir` on a Maximus board, else SYSFILE.DAT in `loradir`.
std::string areaDefinitionPath(const Config& config);

// Opens the definition file; nullptr when it cannot be opened, and then
// `failure` says why.
std::unique_ptr<AreaSource> openAreaSource(const Config& config, Status& failure);

}  // namespace heraldo
