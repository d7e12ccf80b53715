#pragma once
// Telling the tosser which echo areas hold new mail, so that it exports the
// announcements without waiting for its next full scan.
//
// The tosser's list (EchoTossLog) is a text file of echo tags, one per line,
// that the tosser reads and then empties or removes. heraldo only ever adds
// to it: opened for appending (created when missing), under an fcntl lock
// on the whole file, it reads what is there and appends in one write the
// tags the file does not list yet (compared without regard to case), each
// on its own line ended by LF. A line the file ends without a line end is
// closed first. It is never truncated or removed here.
//
// The list is read block by block, keeping only the tags still to add: a
// tosser that has not emptied it for months makes it long, not heraldo big.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "config/errors.h"

namespace heraldo {

// A tosser holds the list for moments while it reads and empties it.
inline constexpr std::chrono::milliseconds kTossListPatience{10000};

// Appends the tags that `listPath` does not hold; a tag given twice is
// appended once. A list locked by another program for longer than
// `patience` is not written (182).
Status appendTossTags(std::string_view listPath, const std::vector<std::string>& tags,
                      std::chrono::milliseconds patience = kTossListPatience);

}  // namespace heraldo
