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
#include "config/errors.h"

namespace heraldo {

// Prints a line for each failure or untagged area where it happens (none
// stops the run, and a failure with the list does not keep the flag file
// from being touched). Returns ok, or the last of those failures to write
// the list or the flag file, printed already.
Status tellTosser(const Config& config, const std::vector<const MessageArea*>& announced);

}  // namespace heraldo
