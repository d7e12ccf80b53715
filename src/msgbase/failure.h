#pragma once
// How the message-base layer fails: one Status whose text is the reason,
// for the program that reports it to frame.
#include <string>

#include "config/errors.h"

namespace heraldo {

inline Status baseFailure(std::string why) { return Status(kErrMessageBase, std::move(why)); }

// "<what>: <the system's text for error>".
std::string failureText(const std::string& what, int error);

// The fault that ends the reading of a base. Each step of a reader returns
// false through one of the calls below, and the reader returns failure().
class ReadProblem {
 public:
  // `base` names the base in a damage text: "JAM base <name>".
  explicit ReadProblem(std::string base) : base_(std::move(base)) {}

  // Each keeps its text and returns false.
  bool fail(std::string text);
  bool cannotOpen(const std::string& path, int error);  // "cannot open <path>: <cause>"
  bool damaged(const std::string& text);                // "damaged <base>: <text>"

  Status failure() const { return baseFailure(text_); }

 private:
  std::string base_;
  std::string text_;
};

}  // namespace heraldo
