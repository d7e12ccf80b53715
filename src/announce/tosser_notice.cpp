#include "announce/tosser_notice.h"

#include <string>

#include "announce/tosser_list.h"
#include "config/errors.h"
#include "platform/appended_list_file.h"
#include "platform/shared_file.h"

namespace heraldo {

int tellTosser(const Config& config, const std::vector<const MessageArea*>& announced) {
  if (announced.empty()) return 0;
  int exitStatus = 0;
  if (!config.echoTossLog.empty()) {
    std::vector<std::string> tags;
    for (const MessageArea* area : announced) {
      if (area->tag.empty()) reportError(Status(kErrAreaWithoutTag, area->path));
      else tags.push_back(area->tag);
    }
    if (Status status = appendTossTags(config.echoTossLog, tags); !status) {
      reportError(status);
      exitStatus = 1;
    }
  }
  if (!config.semaphore.empty()) {
    int error = 0;
    if (!touchFlagFile(config.semaphore, error)) {
      reportError(Status(kErrSemaphoreTouch, config.semaphore, std::string(errorText(error))));
      exitStatus = 1;
    }
  }
  return exitStatus;
}

}  // namespace heraldo
