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
#include <chrono>
#include <vector>

#include "announce/tosser_list.h"
#include "config/config.h"
#include "config/errors.h"

namespace heraldo {

// What telling the tosser came to: each ok, or its failure (printed already).
struct TosserNotice {
  Status list;       // EchoTossLog
  Status semaphore;  // the flag file
};

// Prints a line for each failure or untagged area where it happens (a
// failure with the list does not keep the flag file from being touched).
// `listPatience`: how long a list another program holds locked is waited for.
TosserNotice tellTosser(const Config& config, const std::vector<const MessageArea*>& announced,
                        std::chrono::milliseconds listPatience = kTossListPatience);

}  // namespace heraldo
