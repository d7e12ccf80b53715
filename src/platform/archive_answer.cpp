/*
 * Packs a member result into a five-byte header with a body, and turns such bytes back into a
 * description. The encoder runs in the sandboxed child and the decoder in its parent, so the
 * decoder checks length, outcome and limits for itself. NoMember and NotArchive become the same
 * NoDescription on the way back.
 */
#include "platform/archive_answer.h"

#include <cstdint>

#include "platform/byte_order.h"

namespace heraldo {
namespace {

constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kMaxReason = 200;

ArchiveDescription failed(std::string why) {
  return {DescriptionOutcome::Failed, {}, std::move(why)};
}

// A reason from the child is outside text too: only printable ASCII of it
// reaches the console.
std::string printableReason(std::string_view why) {
  std::string kept;
  for (char c : why) {
    if (c >= ' ' && c <= '~') kept += c;
  }
  return kept.empty() ? "the archive reader failed" : kept;
}

}  // namespace

// The longer kind of body decides. A member cap of 100 gives 205, since a reason may still take
// 200 bytes; a cap of 65536 gives 65541.
std::size_t archiveAnswerCap(std::size_t memberCap) {
  return kHeaderSize + (memberCap > kMaxReason ? memberCap : kMaxReason);
}

std::string encodeArchiveAnswer(const MemberResult& member) {
  const std::string none;
  // All three branches are lvalues of one type, so this binds a reference and a large member is
  // not copied before the append.
  const std::string& body = member.outcome == MemberOutcome::Found    ? member.text
                            : member.outcome == MemberOutcome::Failed ? member.why
                                                                      : none;
  // Only a reason is cut. A Found text goes out whole, so the caller must have kept it within the
  // member cap or the decoder will reject the answer.
  const std::size_t n = member.outcome == MemberOutcome::Failed && body.size() > kMaxReason
                            ? kMaxReason
                            : body.size();
  std::string answer(kHeaderSize, '\0');
  auto* header = reinterpret_cast<std::uint8_t*>(answer.data());
  header[0] = static_cast<std::uint8_t>(member.outcome);
  putU32(header + 1, static_cast<std::uint32_t>(n));
  answer.append(body, 0, n);
  return answer;
}

ArchiveDescription decodeArchiveAnswer(std::string_view answer, std::size_t memberCap) {
  const ArchiveDescription malformed = failed("the archive reader sent a malformed answer");
  if (answer.size() < kHeaderSize) return malformed;
  const auto* header = reinterpret_cast<const std::uint8_t*>(answer.data());
  const std::uint32_t n = getU32(header + 1);
  // Equality refuses missing and surplus bytes alike; the size check above keeps the subtraction
  // from wrapping.
  if (n != answer.size() - kHeaderSize) return malformed;
  const std::string_view body = answer.substr(kHeaderSize);
  switch (header[0]) {
    case static_cast<std::uint8_t>(MemberOutcome::Found):
      if (n > memberCap) return malformed;
      return {DescriptionOutcome::Found, std::string(body), {}};
    case static_cast<std::uint8_t>(MemberOutcome::NoMember):
    case static_cast<std::uint8_t>(MemberOutcome::NotArchive):
      if (n != 0) return malformed;
      return {DescriptionOutcome::NoDescription, {}, {}};
    case static_cast<std::uint8_t>(MemberOutcome::Failed):
      if (n > kMaxReason) return malformed;
      return failed(printableReason(body));
    default:
      return malformed;
  }
}

}  // namespace heraldo
