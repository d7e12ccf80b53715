#include "announce/tosser_notice.h"

#include <string>

#include "announce/tosser_list.h"
#include "platform/appended_list_file.h"
#include "platform/shared_file.h"

namespace heraldo {

Status tellTosser(const Config& config, const std::vector<const MessageArea*>& announced) {
  if (announced.empty()) return Status::ok();
  Status lastFailure;
  if (!config.echoTossLog.empty()) {
    std::vector<std::string> tags;
    for (const MessageArea* area : announced) {
      if (area->tag.empty()) reportError(Status(kErrAreaWithoutTag, area->path));
      else tags.push_back(area->tag);
    }
    if (Status status = appendTossTags(config.echoTossLog, tags); !status) {
      reportError(status);
      lastFailure = status;
    }
  }
  if (!config.semaphore.empty()) {
    int error = 0;
    if (!touchFlagFile(config.semaphore, error)) {
      lastFailure = Status(kErrSemaphoreTouch, config.semaphore, std::string(errorText(error)));
      reportError(lastFailure);
    }
  }
  return lastFailure;
}

}  // namespace heraldo
