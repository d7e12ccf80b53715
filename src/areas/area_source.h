#pragma once
// The board's area definitions, handed out one area record at a time. The
// source is opened once per run and restarted before every group pass, so
// each pass sees the areas in the order of the definition file.
#include <memory>
#include <optional>
#include <string>

#include "formats/area_record.h"
#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

class AreaSource {
 public:
  // What next() yields: an area, none after the last one, or the failure of
  // a damaged definition file (naming the file where its message does).
  using Next = Result<std::optional<AreaRecord>>;

  virtual ~AreaSource() = default;
  // Puts the source back before its first area.
  virtual void restart() = 0;
  virtual Next next() = 0;
};

// The board path of the definition file the configuration names: on a
// Maximus board config/areas/file/areas.toml below `maxdir` when it exists,
// else FILEAREA.CTL in `maxdir` or (when only there) in its etc/ folder;
// else SYSFILE.DAT in `loradir`.
std::string areaDefinitionPath(const Config& config);

// Opens the definition file, or says why it cannot be opened.
Result<std::unique_ptr<AreaSource>> openAreaSource(const Config& config);

}  // namespace heraldo
