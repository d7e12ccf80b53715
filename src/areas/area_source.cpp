#include "areas/area_source.h"

#include "areas/area_list_source.h"
#include "areas/filearea_reader.h"
#include "areas/maximus3_ctl.h"
#include "areas/maximus3_toml.h"
#include "areas/sysfile_reader.h"
#include "config/text_input_errors.h"
#include "platform/dir_names.h"

namespace heraldo {
namespace {

bool exists(const std::string& boardPath) { return pathKind(boardPath) != PathKind::Missing; }

// A definition file opened as text: 205 naming it when it cannot be opened,
// or the failure of a file that cannot be read as text.
Status openDefinitions(TextReader& file, const std::string& path) {
  if (file.open(path)) return Status::ok();
  if (Status readable = textInputStatus(file); !readable) return readable;
  return Status(kErrAreaDefinitions, path);
}

Result<std::unique_ptr<AreaSource>> listSource(Result<std::vector<AreaRecord>> areas) {
  if (!areas) return areas.status();
  return std::unique_ptr<AreaSource>(std::make_unique<AreaListSource>(std::move(*areas)));
}

// Maximus: areas.toml when there is one; else FILEAREA.CTL, read in the
// grammar of the blocks it holds.
Result<std::unique_ptr<AreaSource>> openMaximusSource(const Config& config) {
  const std::string path = areaDefinitionPath(config);
  TextReader file;
  if (Status opened = openDefinitions(file, path); !opened) return opened;
  if (path.ends_with(kMaximus3AreasToml)) return listSource(readMaximus3Toml(file, config.maxdir));
  if (holdsMaximus3Blocks(file)) {
    if (Status opened = openDefinitions(file, path); !opened) return opened;
    return listSource(readMaximus3Ctl(file, config.maxdir));
  }
  auto reader = std::make_unique<FileareaReader>();
  if (Status opened = reader->open(path); !opened) return opened;
  return std::unique_ptr<AreaSource>(std::move(reader));
}

}  // namespace

std::string areaDefinitionPath(const Config& config) {
  if (!config.maximusMode) return config.loradir + "SYSFILE.DAT";
  const std::string toml = config.maxdir + kMaximus3AreasToml;
  if (exists(toml)) return toml;
  const std::string ctl = config.maxdir + "FILEAREA.CTL";
  const std::string belowEtc = config.maxdir + "etc/FILEAREA.CTL";
  return !exists(ctl) && exists(belowEtc) ? belowEtc : ctl;
}

Result<std::unique_ptr<AreaSource>> openAreaSource(const Config& config) {
  if (config.maximusMode) return openMaximusSource(config);
  auto reader = std::make_unique<SysfileReader>();
  if (Status opened = reader->open(areaDefinitionPath(config)); !opened) return opened;
  return std::unique_ptr<AreaSource>(std::move(reader));
}

}  // namespace heraldo
