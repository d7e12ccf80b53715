#pragma once
// The date text of stored messages, shared by the announcement records and
// the message bases that keep dates as numbers.
#include <string>

#include "platform/clock.h"

namespace heraldo {

// The 19-character FidoNet (FTS-0001) date text of a message,
// "DD Mon YY  HH:MM:SS", e.g. "07 Mar 95  14:05:09". The year is shown
// modulo 100; every number keeps its leading zero.
std::string fidoDateText(const LocalDateTime& t);

}  // namespace heraldo
