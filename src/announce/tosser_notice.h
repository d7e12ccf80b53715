#pragma once
// After heraldow ran: telling the tosser and the mailer that message areas
// received announcements.
//
//   EchoTossLog  the Tag of every area the run handed a message to goes to
//                the tosser's list (tosser_list.h), each once; an area
//                without a Tag is skipped with one warning line.
//   Semaphore    created, or its time renewed, when at least one message
//                was handed over: mailers and BBS packages watch it.
//
// heraldow stores the messages in the order handed over and stops at its
// first failure; an area it never reached may then be listed too, which
// costs the tosser one scan without mail, whereas one left out would keep
// its mail waiting.
#include <vector>

#include "config/config.h"

namespace heraldo {

// Prints a line for each failure or untagged area. Returns 0, or 1 when the
// list or the flag file could not be written.
int tellTosser(const Config& config, const std::vector<const MessageArea*>& announced);

}  // namespace heraldo
