#pragma once
// Helpers for tests: temporary boards, files, and running the built programs.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace heraldo::test {

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it
// when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

 private:
  std::string path_;
};

// Writes `contents` to `path`, creating missing parent directories.
void writeFile(const std::string& path, const std::string& contents);
std::string readFile(const std::string& path);
bool exists(const std::string& path);
void makeDirs(const std::string& path);
// Sets the modification time of `path` to the given local time.
void setLocalMtime(const std::string& path, int year, int month, int day, int hour = 12,
                   int minute = 0, int second = 0);
void setMtime(const std::string& path, std::time_t t);
// Names in a directory (sorted), without "." and "..".
std::vector<std::string> listDir(const std::string& path);

struct RunResult {
  int status = -1;       // exit status; 128 + signal when killed by one
  std::string output;    // standard output
  std::string errors;    // standard error
};

struct RunOptions {
  std::string cwd;                              // empty: inherit
  std::string input;                            // fed to standard input, then closed
  std::map<std::string, std::string> env;       // set in addition to the inherited ones
  int timeoutSeconds = 120;
};

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const RunOptions& options = {});

// What `work` returns, run in a forked child of this process; nothing when
// the child has not answered within `seconds` (it is then killed). For
// calls that must not hang: the test fails instead of waiting for good.
std::optional<std::string> answerWithin(int seconds, const std::function<std::string()>& work);

// The built programs.
std::string heraldoExe();
std::string heraldowExe();
std::string msgdumpExe();

}  // namespace heraldo::test
