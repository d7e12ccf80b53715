#include "areas/area_source.h"

#include "areas/filearea_reader.h"
#include "areas/sysfile_reader.h"

namespace heraldo {

std::string areaDefinitionPath(const Config& config) {
  return config.maximusMode ? config.maxdir + "FILEAREA.CTL" : config.loradir + "SYSFILE.DAT";
}

std::unique_ptr<AreaSource> openAreaSource(const Config& config, Status& failure) {
  const std::string path = areaDefinitionPath(config);
  failure = Status(kErrAreaDefinitions, path);
  if (config.maximusMode) {
    auto reader = std::make_unique<FileareaReader>();
    if (!reader->open(path)) {
      Status problem = reader->failure(kErrAreaDefinitions);
      if (problem.code() != kErrAreaDefinitions) failure = problem;
      return nullptr;
    }
    failure = Status::ok();
    return reader;
  }
  auto reader = std::make_unique<SysfileReader>();
  if (!reader->open(path)) return nullptr;
  failure = Status::ok();
  return reader;
}

}  // namespace heraldo
