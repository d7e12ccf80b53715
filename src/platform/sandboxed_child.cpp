/*
 * Runs a function in a forked child and collects its string reply through a pipe, under a
 * deadline, a size cap and resource limits. The parent notes its own address space, opens the pipe
 * and forks; the child moves its descriptors, sets its limits, installs the filter last, then runs
 * the work. The parent reads up to the pipe's end, the cap or the deadline, and then reaps the
 * child. A crash closes the pipe just as a finished reply does, so the exit status has the last
 * word.
 */
#include "platform/sandboxed_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <thread>

#include "platform/descriptor_io.h"
#include "platform/interrupted_call.h"
#include "platform/sandbox_filter.h"

#if defined(__SANITIZE_ADDRESS__)
#define HERALDO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HERALDO_ADDRESS_SANITIZER 1
#endif
#endif

namespace heraldo {
namespace {

#if defined(HERALDO_ADDRESS_SANITIZER)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

using Clock = std::chrono::steady_clock;

// How the child says what ended it before it could reply.
constexpr int kExitOutOfMemory = 3;
constexpr int kExitWorkFailed = 4;
constexpr int kExitNoSandbox = 5;
constexpr int kExitReplyLost = 6;

// The process's address space in bytes now (0 when unknown).
std::uint64_t addressSpaceInUse() {
  const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[64] = {};
  const ssize_t got = retryInterrupted([&] { return ::read(fd, text, sizeof text - 1); });
  ::close(fd);
  if (got <= 0) return 0;
  // The first field of statm is the total size in pages, and strtoull stops at the space after it:
  // 2500 pages of 4096 bytes give 10240000.
  return std::strtoull(text, nullptr, 10) * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

bool setLimit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  return ::setrlimit(resource, &limit) == 0;
}

// The C library's local-time functions look at the zone file again on every
// call while TZ is unset (a stat, which the filter refuses): the zone is
// loaded now, and named in TZ, so that they keep the one they have. (When
// the parent has loaded the default zone, naming it here reads nothing.)
void loadTimeZoneForGood() {
  if (!std::getenv("TZ")) ::setenv("TZ", ":/etc/localtime", 1);
  ::tzset();
}

// Everything before the work, in the child. The input goes to descriptor 0
// and the reply pipe to 1; every other descriptor is closed (a sanitizer
// keeps 2 for its report).
bool confineChild(int inputFd, int replyFd, pid_t parent, std::uint64_t addressSpace,
                  const SandboxLimits& limits) {
  // The parent may have died before the death signal was set, and then none would come; asking for
  // the parent afterwards catches that.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) return false;
  loadTimeZoneForGood();
  // Ignored signals, handlers and the mask are all inherited through fork: with SIGXCPU ignored or
  // blocked, the child would run past its soft limit and endText could not name the cause.
  for (int sig : {SIGXCPU, SIGPIPE, SIGSYS, SIGSEGV, SIGBUS, SIGABRT}) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Both are first copied to 3 or above, so that neither dup2 overwrites the other's source: with
  // replyFd 0, putting the input straight on 0 would lose the reply pipe.
  const int input = ::fcntl(inputFd, F_DUPFD, 3);
  const int reply = ::fcntl(replyFd, F_DUPFD, 3);
  if (input < 0 || reply < 0 || ::dup2(input, 0) != 0 || ::dup2(reply, 1) != 1) return false;
  const unsigned firstClosed = kSanitized ? 3 : 2;
  if (::close_range(firstClosed, ~0u, 0) != 0) return false;
  const rlim_t cpu = limits.cpuSeconds;
  if (!kSanitized && !setLimit(RLIMIT_AS, addressSpace, addressSpace)) return false;
  // The soft limit sends SIGXCPU, which endText reports; the hard one, a second later, sends
  // SIGKILL. The descriptor limit must follow the F_DUPFD calls, which need numbers from 3 up.
  if (!setLimit(RLIMIT_CPU, cpu, cpu + 1) || !setLimit(RLIMIT_FSIZE, 0, 0) ||
      !setLimit(RLIMIT_NOFILE, firstClosed, firstClosed) || !setLimit(RLIMIT_CORE, 0, 0)) {
    return false;
  }
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  // Comes last, since the filter refuses calls used above, such as prctl and setrlimit.
  return installSandboxFilter(kSanitized);
}

[[noreturn]] void runChild(int inputFd, int replyFd, pid_t parent, std::uint64_t addressSpace,
                           const SandboxWork& work, const SandboxLimits& limits) {
  // _exit, here and below, skips the exit handlers and unflushed stdio buffers copied from the
  // parent, which belong to the parent alone.
  if (!confineChild(inputFd, replyFd, parent, addressSpace, limits)) ::_exit(kExitNoSandbox);
  std::string reply;
  try {
    reply = work(0);
  } catch (const std::bad_alloc&) {
    ::_exit(kExitOutOfMemory);
  } catch (...) {
    ::_exit(kExitWorkFailed);
  }
  int error = 0;
  ::_exit(writeAll(1, reply.data(), reply.size(), error) ? 0 : kExitReplyLost);
}

std::string durationText(std::chrono::milliseconds time) {
  if (time.count() % 1000 == 0) return std::to_string(time.count() / 1000) + " s";
  return std::to_string(time.count()) + " ms";
}

std::string signalName(int sig) {
  const char* abbreviation = ::sigabbrev_np(sig);
  return abbreviation ? std::string("SIG") + abbreviation : "number " + std::to_string(sig);
}

// Waits for the child's end until the deadline, then kills it and waits
// for that. True when the deadline stopped it.
bool reapBy(pid_t child, Clock::time_point deadline, int& status) {
  // The pause doubles from 50 microseconds until it settles at 12.8 ms: a quick child is noticed
  // soon, a slow one costs few wakeups.
  auto pause = std::chrono::microseconds(50);
  for (;;) {
    const pid_t done = retryInterrupted([&] { return ::waitpid(child, &status, WNOHANG); });
    if (done == child || done < 0) return false;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(10)) pause *= 2;
  }
  ::kill(child, SIGKILL);
  // Until this call reaps it, the child's pid cannot pass to another process, so the kill cannot
  // hit a stranger.
  retryInterrupted([&] { return ::waitpid(child, &status, 0); });
  return true;
}

enum class Reading { Whole, TooLong, TimedOut };

// The reply up to the pipe's end, at most cap bytes.
Reading readReply(int fd, Clock::time_point deadline, std::size_t cap, std::string& reply) {
  char buffer[16384];
  for (;;) {
    // Rounded up, so that 0.3 ms left waits 1 ms instead of counting as none; computed again each
    // turn, so interruptions do not extend the deadline.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return Reading::TimedOut;
    pollfd wait{fd, POLLIN, 0};
    const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return Reading::TimedOut;
    // Asks for one byte beyond the cap, to tell a full reply from an overlong one: with cap 10, 10
    // bytes and then the end are Whole, an 11th byte makes it TooLong. It stays above 0, because
    // the loop returns once the cap is passed.
    const std::size_t room = cap + 1 - reply.size();
    const ssize_t got = retryInterrupted(
        [&] { return ::read(fd, buffer, room < sizeof buffer ? room : sizeof buffer); });
    if (got <= 0) return Reading::Whole;
    reply.append(buffer, static_cast<std::size_t>(got));
    if (reply.size() > cap) return Reading::TooLong;
  }
}

std::string endText(int status, bool stoppedByUs, const SandboxLimits& limits) {
  if (stoppedByUs) return "was stopped after " + durationText(limits.wallTimeout);
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGXCPU) {
      return "used more than " + std::to_string(limits.cpuSeconds) + " s of processor time";
    }
    if (sig == SIGSYS) return "was stopped at a forbidden system call (signal SIGSYS)";
    if (sig == SIGKILL) return "was killed (signal SIGKILL)";
    return "crashed (signal " + signalName(sig) + ")";
  }
  switch (WEXITSTATUS(status)) {
    case kExitOutOfMemory:
      return "ran out of memory";
    case kExitNoSandbox:
      return "could not be confined";
    default:
      return "failed (status " + std::to_string(WEXITSTATUS(status)) + ")";
  }
}

}  // namespace

bool sandboxLimitsAddressSpace() { return !kSanitized; }

SandboxResult runSandboxed(int inputDescriptor, const SandboxWork& work,
                           const SandboxLimits& limits) {
  SandboxResult result;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.why = std::string("could not be started (") + std::strerror(errno) + ")";
    return result;
  }
  // RLIMIT_AS counts inherited mappings too, so the parent's size is added: a parent of 100 MiB
  // with the default 256 MiB gives a limit of 356 MiB.
  const std::uint64_t addressSpace = addressSpaceInUse() + limits.memoryBytes;
  const pid_t parent = ::getpid();
  ::tzset();  // loaded once here, not again in every child
  const auto deadline = Clock::now() + limits.wallTimeout;
  const pid_t child = ::fork();
  if (child == 0) runChild(inputDescriptor, pipeFds[1], parent, addressSpace, work, limits);
  ::close(pipeFds[1]);
  if (child < 0) {
    result.why = std::string("could not be started (") + std::strerror(errno) + ")";
    ::close(pipeFds[0]);
    return result;
  }
  // The parent's copy of the write end has to be closed by now: while it is open, the pipe never
  // ends for the reader.
  const Reading reading = readReply(pipeFds[0], deadline, limits.replyCap, result.reply);
  ::close(pipeFds[0]);
  int status = 0;
  bool stoppedByUs = true;
  if (reading == Reading::Whole) {
    stoppedByUs = reapBy(child, deadline, status);
  } else {
    ::kill(child, SIGKILL);
    retryInterrupted([&] { return ::waitpid(child, &status, 0); });
  }
  if (reading == Reading::TooLong) {
    result.why = "sent more than " + std::to_string(limits.replyCap) + " bytes";
  } else if (!stoppedByUs && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    result.replied = true;
    return result;
  } else {
    result.why = endText(status, stoppedByUs, limits);
  }
  result.reply.clear();
  return result;
}

}  // namespace heraldo
