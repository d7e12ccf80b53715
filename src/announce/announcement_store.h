#pragma once
#include <string>

#include "config/errors.h"

namespace heraldo {

// Runs heraldow on a closed hand-off file and waits for it. heraldow is
// `heraldowPath` when given, else found beside heraldo's own executable,
// then along PATH; it gets argv[0] "heraldow", then "--skip-stored" when
// `skipStored` (messages their areas hold already are skipped), then the
// file's name. Standard output is flushed first, so heraldo's lines come
// before heraldow's.
//
// Ok when heraldow stored every message. Otherwise error 202 naming
// `waitingItem` (the queue item that keeps the messages) and the cause.
Status storeAnnouncements(const std::string& handoffPath, const std::string& waitingItem,
                          const std::string& heraldowPath = {}, bool skipStored = false);

}  // namespace heraldo
