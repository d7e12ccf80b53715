#pragma once
// What frames both web lists: the board's name and the date of the list.
#include <string>

#include "platform/clock.h"

namespace heraldo {

struct WebPageInfo {
  std::string board;      // the Origin text, code page 437
  LocalDateTime date;     // the list date
  std::string listDate;   // the list date as the text lists write it ("DD-MM-YYYY")
  bool counters = true;   // download counters shown (off with nocounter)
};

}  // namespace heraldo
