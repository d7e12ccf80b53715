#include "platform/sandbox_filter.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The system-call table the filter admits; a call through another one (the
// 32-bit table of an x86-64 kernel, say) has other numbers and is refused.
#if defined(__x86_64__)
#define HERALDO_AUDIT_ARCH AUDIT_ARCH_X86_64
#define HERALDO_SYSCALL_NUMBER_LIMIT 0x40000000u  // numbers from here on are x32 calls
#elif defined(__aarch64__)
#define HERALDO_AUDIT_ARCH AUDIT_ARCH_AARCH64
#define HERALDO_SYSCALL_NUMBER_LIMIT 0x40000000u
#else
#error "the sandbox's system-call filter knows x86-64 and AArch64 only"
#endif

namespace heraldo {
namespace {

// One admitted call: any arguments, or argument `arg` (its low 32 bits, all
// a descriptor or protection flag has) among `values`, or without any of the
// bits of `forbiddenBits`.
struct Rule {
  long number;
  int arg = -1;
  std::vector<std::uint32_t> values = {};
  std::uint32_t forbiddenBits = 0;
};

constexpr std::uint32_t kAllow = SECCOMP_RET_ALLOW;
constexpr std::uint32_t kKill = SECCOMP_RET_KILL_PROCESS;

std::uint32_t argLowWord(int arg) {
  return static_cast<std::uint32_t>(offsetof(struct seccomp_data, args) + 8 * arg);
}

sock_filter statement(std::uint16_t code, std::uint32_t k) { return BPF_STMT(code, k); }
sock_filter jump(std::uint16_t code, std::uint32_t k, std::uint8_t jt, std::uint8_t jf) {
  return BPF_JUMP(code, k, jt, jf);
}

// A rule's block, entered with the call's number loaded: it ends in a return
// when the number is the rule's, else falls through to the next block.
void appendRule(std::vector<sock_filter>& program, const Rule& rule) {
  std::vector<sock_filter> body;
  if (rule.arg < 0) {
    body.push_back(statement(BPF_RET | BPF_K, kAllow));
  } else if (!rule.values.empty()) {
    body.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLowWord(rule.arg)));
    const std::size_t n = rule.values.size();
    for (std::size_t i = 0; i < n; ++i) {
      // Equal: on to the allow after the remaining comparisons.
      body.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, rule.values[i],
                          static_cast<std::uint8_t>(n - i), 0));
    }
    body.push_back(statement(BPF_RET | BPF_K, kKill));
    body.push_back(statement(BPF_RET | BPF_K, kAllow));
  } else {
    body.push_back(statement(BPF_LD | BPF_W | BPF_ABS, argLowWord(rule.arg)));
    body.push_back(jump(BPF_JMP | BPF_JSET | BPF_K, rule.forbiddenBits, 1, 0));
    body.push_back(statement(BPF_RET | BPF_K, kAllow));
    body.push_back(statement(BPF_RET | BPF_K, kKill));
  }
  program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(rule.number), 0,
                         static_cast<std::uint8_t>(body.size())));
  program.insert(program.end(), body.begin(), body.end());
}

std::vector<Rule> admittedCalls(bool sanitizerRuntime) {
  std::vector<std::uint32_t> replies = {1};
  if (sanitizerRuntime) replies.push_back(2);
  std::vector<Rule> rules = {
      {SYS_read, 0, {0}},
      {SYS_pread64, 0, {0}},
      {SYS_lseek, 0, {0}},
      {SYS_write, 0, replies},
      // Memory for the allocator; never executable.
      {SYS_brk},
      {SYS_mmap, 2, {}, PROT_EXEC},
      {SYS_mprotect, 2, {}, PROT_EXEC},
      {SYS_munmap},
      {SYS_mremap},
      {SYS_madvise},
      {SYS_rt_sigreturn},
      // Wakes the waiters of a one-time initialisation (the C++ runtime's,
      // on the first exception); no other process shares the child's memory.
      {SYS_futex},
      {SYS_exit},
      {SYS_exit_group},
  };
  if (sanitizerRuntime) rules.push_back({SYS_sigaltstack});
  return rules;
}

}  // namespace

bool installSandboxFilter(bool sanitizerRuntime) {
  std::vector<sock_filter> program;
  program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)));
  program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, HERALDO_AUDIT_ARCH, 1, 0));
  program.push_back(statement(BPF_RET | BPF_K, kKill));
  program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)));
  program.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, HERALDO_SYSCALL_NUMBER_LIMIT, 0, 1));
  program.push_back(statement(BPF_RET | BPF_K, kKill));
  for (const Rule& rule : admittedCalls(sanitizerRuntime)) appendRule(program, rule);
  program.push_back(statement(BPF_RET | BPF_K, kKill));
  sock_fprog fprog{static_cast<unsigned short>(program.size()), program.data()};
  return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &fprog, 0, 0) == 0;
}

}  // namespace heraldo
