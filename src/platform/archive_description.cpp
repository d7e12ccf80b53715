#include "platform/archive_description.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/archive_member.h"
#include "platform/byte_order.h"
#include "platform/checked_open.h"
#include "platform/sandboxed_child.h"
#include "platform/system_error.h"

namespace heraldo {
namespace {

// The child's answer on the pipe:
//   offset 0, 1 byte   the MemberOutcome (0 Found, 1 NoMember, 2 NotArchive, 3 Failed)
//   offset 1, 4 bytes  n, the length of what follows
//   offset 5, n bytes  Found: the member's bytes (n <= the member cap);
//                      Failed: the reason (n <= kMaxReason); otherwise n = 0
constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kMaxReason = 200;

std::string encodeAnswer(const MemberResult& member) {
  const std::string& body = member.outcome == MemberOutcome::Found    ? member.text
                            : member.outcome == MemberOutcome::Failed ? member.why
                                                                      : std::string();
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

ArchiveDescription failed(std::string why) {
  return {DescriptionOutcome::Failed, {}, std::move(why)};
}

// A reason from the child is outside text too: only printable ASCII of it
// reaches the console.
std::string printableReason(std::string_view why) {
  std::string kept;
  for (char c : why.substr(0, kMaxReason)) {
    if (c >= ' ' && c <= '~') kept += c;
  }
  return kept.empty() ? "the archive reader failed" : kept;
}

ArchiveDescription decodeAnswer(const std::string& answer, std::size_t memberCap) {
  const ArchiveDescription malformed = failed("the archive reader sent a malformed answer");
  if (answer.size() < kHeaderSize) return malformed;
  const auto* header = reinterpret_cast<const std::uint8_t*>(answer.data());
  const std::uint32_t n = getU32(header + 1);
  if (n != answer.size() - kHeaderSize) return malformed;
  const std::string_view body(answer.data() + kHeaderSize, n);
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

// Closes the archive descriptor on every way out.
class OpenArchive {
 public:
  explicit OpenArchive(int fd) : fd_(fd) {}
  ~OpenArchive() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenArchive(const OpenArchive&) = delete;
  OpenArchive& operator=(const OpenArchive&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

ArchiveDescription readArchiveDescription(const std::string& hostPath,
                                          const ArchiveReadLimits& limits) {
  int error = 0;
  const OpenArchive archive(openChecked(hostPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0,
                                        WantedKind::RegularFile, error));
  if (archive.fd() < 0) {
    if (isWrongKindError(error)) return {DescriptionOutcome::NoDescription, {}, {}};
    if (error == ELOOP) return failed("the file is a symbolic link, which is not followed");
    return failed("the file cannot be opened (" + std::string(errorText(error)) + ")");
  }
  SandboxLimits sandbox;
  sandbox.memoryBytes = limits.memoryBytes;
  sandbox.cpuSeconds = limits.cpuSeconds;
  sandbox.wallTimeout = limits.wallTimeout;
  sandbox.replyCap = kHeaderSize + (limits.memberCap > kMaxReason ? limits.memberCap : kMaxReason);
  const std::size_t cap = limits.memberCap;
  prepareDescriptionReading();
  const SandboxResult run = runSandboxed(
      archive.fd(), [cap](int input) { return encodeAnswer(readDescriptionMember(input, cap)); },
      sandbox);
  if (!run.replied) return failed("the archive reader " + run.why);
  return decodeAnswer(run.reply, limits.memberCap);
}

}  // namespace heraldo
