#pragma once
// areas.toml, where the Maximus of today keeps its file areas (in
// config/areas/file/ below the Maximus directory): one [[area]] table per
// area, in file order, with the string keys name, description, acs, menu,
// division, download, upload, filelist and barricade and the string array
// types. The keys mean what their FILEAREA.CTL statements mean
// (maximus3_ctl.h); `division` names the division the area is in, empty at
// the top; paths are relative to the Maximus directory.
#include <string>
#include <vector>

#include "config/errors.h"
#include "formats/area_record.h"
#include "platform/text_file.h"

namespace heraldo {

// The file below `maxdir`.
inline constexpr char kMaximus3AreasToml[] = "config/areas/file/areas.toml";

// Every area of the file, numbered from 1. A file that is no TOML, a key of
// the wrong type, an area without name or download and a file without any
// area are refused (error 212, naming the file and the line).
Result<std::vector<AreaRecord>> readMaximus3Toml(TextReader& file, const std::string& maxdir);

}  // namespace heraldo
