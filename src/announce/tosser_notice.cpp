/*
 * Announces the touched areas in two independent steps, the list append first and the flag file
 * second, each tried only when its path is configured. Each failure is reported at once and kept
 * in the returned notice.
 */
#include "announce/tosser_notice.h"

#include <string>

#include "announce/tosser_list.h"
#include "platform/appended_list_file.h"
#include "platform/shared_file.h"

namespace heraldo {

TosserNotice tellTosser(const Config& config, const std::vector<const MessageArea*>& announced,
                        std::chrono::milliseconds listPatience) {
  TosserNotice notice;
  if (announced.empty()) return notice;
  if (!config.echoTossLog.empty()) {
    std::vector<std::string> tags;
    for (const MessageArea* area : announced) {
      if (area->tag.empty()) reportError(Status(kErrAreaWithoutTag, area->path));
      else tags.push_back(area->tag);
    }
    // Runs even when no area had a Tag: the list is then still opened, and created when missing,
    // with nothing appended.
    if (Status status = appendTossTags(config.echoTossLog, tags, listPatience); !status) {
      reportError(status);
      notice.list = status;
    }
  }
  if (!config.semaphore.empty()) {
    int error = 0;
    if (!touchFlagFile(config.semaphore, error)) {
      notice.semaphore = Status(kErrSemaphoreTouch, config.semaphore, std::string(errorText(error)));
      reportError(notice.semaphore);
    }
  }
  return notice;
}

}  // namespace heraldo
