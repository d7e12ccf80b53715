#pragma once
// Work on outside input in a child process that cannot hurt the host: the
// child is forked (no program is started), keeps nothing but the input
// descriptor and its reply pipe, may write no file, gets bounded memory and
// processor time, and runs under the system-call filter of
// sandbox_filter.h. The parent waits at most the wall time, reads at most the
// reply cap, and always reaps the child: none is left running or unreaped.
//
// Fork from a single-threaded process only: the child goes on using the
// allocator, which another thread may have held locked at the fork.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace heraldo {

struct SandboxLimits {
  // Address space the child may use beyond what it inherits from the
  // parent (the parent's own size varies; the child's work should not).
  std::uint64_t memoryBytes = 256ull << 20;
  unsigned cpuSeconds = 5;
  std::chrono::milliseconds wallTimeout{10000};
  std::size_t replyCap = 65536;
};

struct SandboxResult {
  bool replied = false;  // the child ended normally and its reply is whole
  std::string reply;
  // Not replied: what happened, to follow the child's name in a sentence
  // ("was stopped after 10 s", "crashed (signal SIGSEGV)").
  std::string why;
};

// The child's work: it reads its input on descriptor 0 and returns the reply.
using SandboxWork = std::function<std::string(int inputDescriptor)>;

SandboxResult runSandboxed(int inputDescriptor, const SandboxWork& work,
                           const SandboxLimits& limits = {});

// False in a build with AddressSanitizer: its shadow memory takes terabytes
// of address space, so the child's address space is not limited there.
bool sandboxLimitsAddressSpace();

}  // namespace heraldo
