/*
 * Runs heraldow as a child process on a finished hand-off file and turns the way it ended into a
 * Status; the file itself is left for the caller to remove.
 */
#include "announce/announcement_store.h"

#include <optional>
#include <vector>

#include "platform/console.h"
#include "platform/process.h"

namespace heraldo {

Status storeAnnouncements(const std::string& handoffPath, const std::string& waitingItem,
                          const std::string& heraldowPath, bool skipStored) {
  std::optional<std::string> program =
      heraldowPath.empty() ? findCompanionProgram("heraldow") : std::optional(heraldowPath);
  if (!program) return Status(kErrHeraldowFailed, waitingItem, "heraldow not found beside heraldo or on PATH");
  // Messages are being stored: a quiet run shows its lines before heraldow
  // adds its own.
  showHeldConsole();
  flushConsole();
  std::vector<std::string> args = {"heraldow"};
  if (skipStored) args.push_back("--skip-stored");
  args.push_back(handoffPath);
  // A negative value means there is no exit status to report, 0 is the sole success, and a
  // positive one goes into the error text, as in "exit status 1".
  int status = runProgramAndWait(*program, args);
  if (status == 0) return Status::ok();
  return Status(kErrHeraldowFailed, waitingItem,
                status < 0 ? "heraldow could not be started or did not end normally"
                           : "heraldow failed with exit status " + std::to_string(status));
}

}  // namespace heraldo
