/*
 * Moves byte ranges over an open descriptor in loops that advance the pointer, the remaining count
 * and, for positioned calls, the offset by whatever each system call managed. The calls go through
 * retryInterrupted, so a signal costs a repeat and not a failure. writeAll moves the descriptor's
 * file position; the pread and pwrite loops leave it alone.
 */
#include "platform/descriptor_io.h"

#include <unistd.h>

#include <cerrno>

#include "platform/interrupted_call.h"

namespace heraldo {
namespace {

// A write that moved nothing: the system's error, or a full disk when it
// gave none.
int writeError(ssize_t put) { return put < 0 ? errno : ENOSPC; }

}  // namespace

bool writeAll(int fd, const void* data, std::size_t n, int& error) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t put = retryInterrupted([&] { return ::write(fd, p, n); });
    // Zero is a failure too: n is above zero here, so going on after a write that stored nothing
    // could loop forever.
    if (put <= 0) {
      error = writeError(put);
      return false;
    }
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool writeAllAt(int fd, std::uint64_t offset, const void* data, std::size_t n, int& error) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t put =
        retryInterrupted([&] { return ::pwrite(fd, p, n, static_cast<off_t>(offset)); });
    if (put <= 0) {
      error = writeError(put);
      return false;
    }
    p += put;
    n -= static_cast<std::size_t>(put);
    offset += static_cast<std::uint64_t>(put);
  }
  return true;
}

bool readExactAt(int fd, std::uint64_t offset, void* data, std::size_t n, int& error) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t got =
        retryInterrupted([&] { return ::pread(fd, p, n, static_cast<off_t>(offset)); });
    if (got <= 0) {
      // Zero from pread means the end of the file, and errno is not set then. Asking for 10 bytes
      // at offset 95 of a 100-byte file gets 5, then 0, and fails with error 0.
      error = got < 0 ? errno : 0;
      return false;
    }
    p += got;
    n -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

bool readWhole(int fd, std::string& bytes, int& error) {
  bytes.clear();
  char buf[65536];
  std::uint64_t offset = 0;
  for (;;) {
    const ssize_t got =
        retryInterrupted([&] { return ::pread(fd, buf, sizeof buf, static_cast<off_t>(offset)); });
    if (got < 0) {
      error = errno;
      return false;
    }
    if (got == 0) return true;
    bytes.append(buf, static_cast<std::size_t>(got));
    offset += static_cast<std::uint64_t>(got);
  }
}

}  // namespace heraldo
