#include "announce/announcement_store.h"

#include <optional>

#include "config/errors.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "platform/process.h"

namespace heraldo {
namespace {

void reportKeptFile(const std::string& cause, const std::string& handoffName) {
  reportError(Status(kErrHeraldowFailed, handoffName, cause));
  flushConsole();
}

}  // namespace

int storeAnnouncements(const std::string& handoffName, const std::string& heraldowPath) {
  std::optional<std::string> program =
      heraldowPath.empty() ? findCompanionProgram("heraldow") : std::optional(heraldowPath);
  if (!program) {
    reportKeptFile("heraldow not found beside heraldo or on PATH", handoffName);
    return 1;
  }
  flushConsole();
  int status = runProgramAndWait(*program, {"heraldow", handoffName});
  if (status != 0) {
    reportKeptFile(status < 0 ? "heraldow could not be started or did not end normally"
                              : "heraldow failed with exit status " + std::to_string(status),
                   handoffName);
    return 1;
  }
  removeFile(handoffName);
  return 0;
}

}  // namespace heraldo
