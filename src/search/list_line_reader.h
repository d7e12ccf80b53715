#pragma once
// The all-files list as the search reads it: through a line buffer of 79
// characters. A longer line comes back in pieces of 79 characters (the last
// piece holds what is left), each read as a line of its own; a line of 79
// characters or fewer comes back whole.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>

namespace heraldo {

inline constexpr std::size_t kListLineWidth = 79;

class ListLineReader {
 public:
  // `readLine` yields the next whole line of the file without its line end,
  // or false at the end of the file.
  using ReadWholeLine = std::function<bool(std::string&)>;
  explicit ListLineReader(ReadWholeLine readLine) : readLine_(std::move(readLine)) {}

  // The next line of at most 79 characters; false once the file is used up.
  bool next(std::string& line);

 private:
  ReadWholeLine readLine_;
  std::string whole_;       // the file line being handed out
  std::size_t rest_ = 0;    // where its unread rest starts
  bool pending_ = false;    // whole_ still has a piece to hand out
};

}  // namespace heraldo
