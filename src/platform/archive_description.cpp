/*
 * Opens the archive in the calling process, has a sandboxed child look for the description, and
 * decodes what the child sends back. Failures to open are sorted out first, so a child is started
 * only once a regular file is open. The child is handed that descriptor and not the path, and a
 * scope guard keeps it open until the answer has been decoded.
 */
#include "platform/archive_description.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/archive_answer.h"
#include "platform/archive_member.h"
#include "platform/checked_open.h"
#include "platform/sandboxed_child.h"
#include "platform/system_error.h"

namespace heraldo {
namespace {

ArchiveDescription failed(std::string why) {
  return {DescriptionOutcome::Failed, {}, std::move(why)};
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
    // With O_NOFOLLOW, open reports a symbolic link as the last path component with ELOOP.
    if (error == ELOOP) return failed("the file is a symbolic link, which is not followed");
    return failed("the file cannot be opened (" + std::string(errorText(error)) + ")");
  }
  SandboxLimits sandbox;
  sandbox.memoryBytes = limits.memoryBytes;
  sandbox.cpuSeconds = limits.cpuSeconds;
  sandbox.wallTimeout = limits.wallTimeout;
  // Derived from the answer's form, so that the longest valid answer, header included, still fits.
  sandbox.replyCap = archiveAnswerCap(limits.memberCap);
  const std::size_t cap = limits.memberCap;
  prepareDescriptionReading();
  const SandboxResult run = runSandboxed(
      archive.fd(), [cap](int input) { return encodeArchiveAnswer(readDescriptionMember(input, cap)); },
      sandbox);
  // Without a reply there is nothing to decode. The sandbox's reason continues this sentence, as
  // in "was stopped after 10 s".
  if (!run.replied) return failed("the archive reader " + run.why);
  return decodeArchiveAnswer(run.reply, limits.memberCap);
}

}  // namespace heraldo
