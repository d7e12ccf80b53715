#include "areas/area_source.h"

#include "areas/filearea_reader.h"
#include "areas/sysfile_reader.h"

namespace heraldo {

std::string areaDefinitionPath(const Config& config) {
  return config.maximusMode ? config.maxdir + "FILEAREA.CTL" : config.loradir + "SYSFILE.DAT";
}

Result<std::unique_ptr<AreaSource>> openAreaSource(const Config& config) {
  const std::string path = areaDefinitionPath(config);
  std::unique_ptr<AreaSource> source;
  Status opened;
  if (config.maximusMode) {
    auto reader = std::make_unique<FileareaReader>();
    opened = reader->open(path);
    source = std::move(reader);
  } else {
    auto reader = std::make_unique<SysfileReader>();
    opened = reader->open(path);
    source = std::move(reader);
  }
  if (!opened) return opened;
  return source;
}

}  // namespace heraldo
