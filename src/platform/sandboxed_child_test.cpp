// The sandboxed child may read its input and reply, and nothing else: a
// call outside that kills it with SIGSYS, a loop is stopped by its
// processor time or the wall time, an allocation beyond its memory fails,
// and a reply beyond the cap is refused. No child is left behind.
#include "platform/sandboxed_child.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "test_support.h"

namespace heraldo {
namespace {

using std::chrono::milliseconds;

// No child of this process is left, running or unreaped.
bool noChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

// The input for a child: a pipe with `bytes` and its write end closed.
struct PipeInput {
  int fds[2] = {-1, -1};
  // The bytes are written before anyone reads them, so they must fit the pipe's buffer or the
  // constructor would block. With closeWriter false the write end stays open here, and a read of
  // the empty pipe waits instead of reporting the end.
  explicit PipeInput(const std::string& bytes, bool closeWriter = true) {
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    (void)!::write(fds[1], bytes.data(), bytes.size());
    if (closeWriter) {
      ::close(fds[1]);
      fds[1] = -1;
    }
  }
  ~PipeInput() {
    for (int fd : fds) {
      if (fd >= 0) ::close(fd);
    }
  }
  int reader() const { return fds[0]; }
};

TEST(RunSandboxed, TheChildReadsItsInputAndReplies) {
  PipeInput input("abc");
  const SandboxResult got = runSandboxed(input.reader(), [](int fd) {
    char buffer[16];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A failed read gives -1, which as a size_t would be a huge length.
    return "read " + std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  });
  EXPECT_TRUE(got.replied) << got.why;
  EXPECT_EQ(got.reply, "read abc");
  EXPECT_TRUE(noChildLeft());
}

// Each case returns the result of its call as the reply, so a call that is let through, or merely
// fails with an error, shows up as a reply instead of the expected SIGSYS.
TEST(RunSandboxed, EveryOtherSystemCallKillsTheChild) {
  test::TempDir dir;
  const std::string target = dir / "written";
  const struct {
    const char* what;
    SandboxWork work;
  } cases[] = {
      {"open a file", [](int) { return std::to_string(::open("/etc/passwd", O_RDONLY)); }},
      {"create a file",
       [&target](int) { return std::to_string(::open(target.c_str(), O_WRONLY | O_CREAT, 0644)); }},
      {"write to the input",
       [](int fd) { return std::to_string(::write(fd, "x", 1)); }},
      {"read another descriptor",
       [](int) {
         char c;
         return std::to_string(::read(2, &c, 1) + ::read(3, &c, 1));
       }},
      {"open a socket", [](int) { return std::to_string(::socket(AF_INET, SOCK_STREAM, 0)); }},
      {"fork", [](int) { return std::to_string(::fork()); }},
      {"start a program",
       [](int) {
         char* const argv[] = {const_cast<char*>("true"), nullptr};
         return std::to_string(::execv("/bin/true", argv));
       }},
      {"executable memory",
       [](int) {
         void* p = ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         return std::to_string(reinterpret_cast<std::uintptr_t>(p));
       }},
  };
  for (const auto& c : cases) {
    PipeInput input("");
    const SandboxResult got = runSandboxed(input.reader(), c.work);
    EXPECT_FALSE(got.replied) << c.what << " replied " << got.reply;
    EXPECT_EQ(got.why, "was stopped at a forbidden system call (signal SIGSYS)") << c.what;
    EXPECT_TRUE(got.reply.empty()) << c.what;
  }
  // The kill comes before the call takes effect, so not even an empty file may appear.
  EXPECT_FALSE(test::exists(target));
  EXPECT_TRUE(noChildLeft());
}

TEST(RunSandboxed, LimitsStopAChildThatRunsOnOrGrows) {
  SandboxLimits limits;
  limits.cpuSeconds = 1;
  // Far above the processor limit, so that the first child is ended by SIGXCPU and not by the
  // deadline.
  limits.wallTimeout = milliseconds(30000);
  {
    PipeInput input("");
    const SandboxResult got = runSandboxed(input.reader(), [](int) {
      // volatile keeps the compiler from removing the endless loop.
      volatile std::uint64_t spin = 0;
      for (;;) {
        spin = spin + 1;
      }
      // Never reached; it gives the lambda the return type that SandboxWork needs.
      return std::string();
    }, limits);
    EXPECT_FALSE(got.replied);
    EXPECT_EQ(got.why, "used more than 1 s of processor time");
  }
  {
    // Waits for input that never comes: only the wall time ends it.
    PipeInput input("", /*closeWriter=*/false);
    // A blocked read uses no processor time, so the 1 s limit does not strike first. As 300 is no
    // whole number of seconds, the text in ms is checked too.
    limits.wallTimeout = milliseconds(300);
    const SandboxResult got = runSandboxed(input.reader(), [](int fd) {
      char c;
      return std::to_string(::read(fd, &c, 1));
    }, limits);
    EXPECT_FALSE(got.replied);
    EXPECT_EQ(got.why, "was stopped after 300 ms");
  }
  EXPECT_TRUE(noChildLeft());
}

TEST(RunSandboxed, AnAllocationBeyondTheMemoryLimitFails) {
  if (!sandboxLimitsAddressSpace()) {
    GTEST_SKIP() << "this build has AddressSanitizer, which needs the whole address space";
  }
  SandboxLimits limits;
  // The 512 MiB vector cannot fit into 64 MiB of extra address space, so its constructor throws
  // bad_alloc, the child exits with status 3 and endText words it.
  limits.memoryBytes = 64ull << 20;
  PipeInput input("");
  const SandboxResult got = runSandboxed(input.reader(), [](int) {
    std::vector<char> big(512ull << 20, 'x');
    // Using a byte of the vector keeps the compiler from dropping the allocation.
    return std::string(1, big[big.size() / 2]);
  }, limits);
  EXPECT_FALSE(got.replied);
  EXPECT_EQ(got.why, "ran out of memory");
  // Within the limit the same child replies.
  PipeInput again("");
  const SandboxResult small = runSandboxed(again.reader(), [](int) {
    std::vector<char> some(16ull << 20, 'x');
    return std::string(1, some[some.size() / 2]);
  }, limits);
  EXPECT_TRUE(small.replied) << small.why;
  EXPECT_TRUE(noChildLeft());
}

TEST(RunSandboxed, ReplyAndEndAreChecked) {
  SandboxLimits limits;
  // A cap of 10 puts the edge between the 10-byte reply and the 11-byte one. The huge reply, 1
  // MiB, is more than a pipe holds by default, so the child can still be blocked in its write when
  // the parent stops reading and kills it.
  limits.replyCap = 10;
  const struct {
    const char* what;
    SandboxWork work;
    bool replied;
    std::string why;
  } cases[] = {
      {"reply at the cap", [](int) { return std::string(10, 'r'); }, true, ""},
      {"reply beyond the cap", [](int) { return std::string(11, 'r'); }, false,
       "sent more than 10 bytes"},
      {"huge reply", [](int) { return std::string(1 << 20, 'r'); }, false,
       "sent more than 10 bytes"},
      {"exit status", [](int) -> std::string { ::_exit(7); }, false, "failed (status 7)"},
      {"exception", [](int) -> std::string { throw 1; }, false, "failed (status 4)"},
      {"crash",
       [](int fd) -> std::string {
         // An address the compiler cannot know to be bad.
         *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(fd) + 16) = 1;
         // Reached only if the store succeeds; fd is 0, so it goes to address 16, in the unmapped
         // first page.
         return "survived";
       },
       false, "crashed (signal SIGSEGV)"},
  };
  for (const auto& c : cases) {
    PipeInput input("");
    const SandboxResult got = runSandboxed(input.reader(), c.work, limits);
    EXPECT_EQ(got.replied, c.replied) << c.what << ": " << got.why;
    EXPECT_EQ(got.why, c.why) << c.what;
    // The bytes of a refused reply must not reach the caller: after 11 bytes against a cap of 10
    // the reply is empty, not cut to 10.
    EXPECT_EQ(got.reply, c.replied ? std::string(10, 'r') : "") << c.what;
  }
  EXPECT_TRUE(noChildLeft());
}

}  // namespace
}  // namespace heraldo
