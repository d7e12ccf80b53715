#pragma once
// The system-call filter of the sandboxed child (sandboxed_child.h): once it
// is in place, the process may read and seek its input on descriptor 0,
// write its reply to descriptor 1, allocate and free memory (never
// executable), and end. Any other call, or a call from another system-call
// table than this machine's own, kills the whole process with SIGSYS.
namespace heraldo {

// Installs the filter on the calling process for good; it needs no
// privilege once PR_SET_NO_NEW_PRIVS is set. `sanitizerRuntime` also admits
// what a sanitizer's runtime needs: writing its report to descriptor 2, and
// the signal stack it looks at when the process ends. False when the kernel
// refused the filter, with errno set.
bool installSandboxFilter(bool sanitizerRuntime);

}  // namespace heraldo
