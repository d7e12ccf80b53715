/*
 * Finds a helper program and runs it to its end. findCompanionProgram tries the directory of the
 * running executable, then PATH in order; runProgramAndWait spawns a given path with the current
 * environment and blocks until it exits.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/interrupted_call.h"

extern char** environ;

namespace heraldo {
namespace {

bool isExecutableFile(const std::string& path) {
  struct stat st;
  // X_OK alone would accept a directory, where it means permission to search.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string selfDirectory() {
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink adds no terminating zero, so the length has to come from its result.
  std::string path(buf, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

std::optional<std::string> findCompanionProgram(const std::string& name) {
  std::string self = selfDirectory();
  if (!self.empty() && isExecutableFile(self + name)) return self + name;
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string list(path);
  std::size_t start = 0;
  // `<=` lets a trailing colon count as an empty entry: "/bin:" tries "/bin", then ".".
  while (start <= list.size()) {
    std::size_t colon = list.find(':', start);
    std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (dir.empty()) dir.assign(1, '.');
    std::string candidate = dir + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return std::nullopt;
}

int runProgramAndWait(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // args[0] becomes the program's argv[0]; `program` is not added.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (retryInterrupted([&] { return ::waitpid(pid, &status, 0); }) < 0) return -1;
  // Death by a signal gives -1, which no exit status (0 to 255) can equal.
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace heraldo
