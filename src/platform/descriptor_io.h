#pragma once
// Whole transfers on an open descriptor: the loops that carry on after a
// partial transfer or an interruption, so that callers see all or nothing.
// On failure `error` holds the system's error number (ENOSPC when a write
// stored nothing without saying why).
#include <cstddef>
#include <cstdint>
#include <string>

namespace heraldo {

// All n bytes at the descriptor's file position.
bool writeAll(int fd, const void* data, std::size_t n, int& error);
// All n bytes at `offset` (the file grows as needed).
bool writeAllAt(int fd, std::uint64_t offset, const void* data, std::size_t n, int& error);
// Exactly n bytes from `offset`; a file that ends first is a failure with
// `error` 0.
bool readExactAt(int fd, std::uint64_t offset, void* data, std::size_t n, int& error);
// Everything from the first byte to the end of the file.
bool readWhole(int fd, std::string& bytes, int& error);

}  // namespace heraldo
