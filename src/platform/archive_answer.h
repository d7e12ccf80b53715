#pragma once
// The answer the sandboxed archive reader sends its parent through the pipe:
//   offset 0, 1 byte   the MemberOutcome (0 Found, 1 NoMember, 2 NotArchive, 3 Failed)
//   offset 1, 4 bytes  n, the length of what follows, little-endian
//   offset 5, n bytes  Found: the member's bytes (n <= the member cap);
//                      Failed: the reason (n <= 200); otherwise n = 0
// The parent trusts nothing of it beyond this form.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/archive_description.h"
#include "platform/archive_member.h"

namespace heraldo {

// The most bytes an answer has for this member cap.
std::size_t archiveAnswerCap(std::size_t memberCap);

// A Failed reason longer than the form allows is cut.
std::string encodeArchiveAnswer(const MemberResult& member);

// The description an answer gives; an answer not of the form above is
// Failed ("... sent a malformed answer"), and only printable ASCII of a
// reason is kept.
ArchiveDescription decodeArchiveAnswer(std::string_view answer, std::size_t memberCap);

}  // namespace heraldo
