#include "scan/description_import.h"

namespace heraldo {

// Until the sandboxed archive reader is part of the build, no file gives a
// description.
ArchiveText archiveTextOf(const std::string&) { return {}; }

}  // namespace heraldo
