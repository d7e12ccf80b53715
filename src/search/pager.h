#pragma once
// Pages the console output of the search: after 24 counted lines it shows
// "-more-" and waits for one key. Esc or "q" quits; any other key (end of
// input included) returns to the start of the prompt's line and starts a
// new page.
#include <functional>
#include <string_view>
#include <utility>

namespace heraldo {

class Pager {
 public:
  static constexpr int kPageLines = 24;

  Pager(std::function<void(std::string_view)> print, std::function<int()> readKey)
      : print_(std::move(print)), readKey_(std::move(readKey)) {}

  // Counts one console line. False when the user quit at "-more-".
  bool lineShown();

 private:
  std::function<void(std::string_view)> print_;
  std::function<int()> readKey_;
  int lines_ = 0;
};

}  // namespace heraldo
