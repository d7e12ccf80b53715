#pragma once
// What every fuzz target needs besides the code it exercises: a check that
// names itself before the abort libFuzzer reports, scratch room on the
// disk, and whole files written and read back. A fuzz target links no test
// framework, so this stands on the C++ and POSIX libraries alone.
//
// A fuzz target is one program: each scratch place below is made once per
// process, on the first call.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace heraldo::fuzz {

[[noreturn]] inline void checkFailed(const char* file, int line, const char* condition) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
  std::abort();
}

// A check described in words rather than by its condition.
inline void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "check failed: %s\n", what);
  std::abort();
}

// A file for the input: /tmp/heraldo-fuzz-<tag>-XXXXXX.
inline const std::string& scratchFile(const char* tag) {
  static const std::string path = [tag] {
    std::string name = std::string("/tmp/heraldo-fuzz-") + tag + "-XXXXXX";
    int fd = ::mkstemp(name.data());
    if (fd >= 0) ::close(fd);
    return name;
  }();
  return path;
}

// A directory for files made from the input, in memory where /dev/shm is
// there (the targets write many small files), removed at exit.
inline const std::string& scratchDir(const char* tag) {
  namespace fs = std::filesystem;
  static const std::string dir = [tag] {
    std::string name = (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                       std::string("/heraldo-fuzz-") + tag + "-XXXXXX";
    if (!::mkdtemp(name.data())) std::abort();  // no scratch room: nothing can be checked
    return name;
  }();
  // Registered once `dir` is made, so that it runs before `dir` is destroyed.
  static const bool removedAtExit = [] {
    return std::atexit([] {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }) == 0;
  }();
  (void)removedAtExit;
  return dir;
}

// The bytes as the whole file; false when it cannot be written.
inline bool writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

// The whole file; false when it cannot be read.
inline bool readBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) bytes.append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

// The whole file, empty when there is none.
inline std::string readBytes(const std::string& path) {
  std::string bytes;
  readBytes(path, bytes);
  return bytes;
}

}  // namespace heraldo::fuzz

#define CHECK(condition) \
  ((condition) ? void() : ::heraldo::fuzz::checkFailed(__FILE__, __LINE__, #condition))
