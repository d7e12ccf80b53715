/*
 * Builds failure texts and keeps the latest one in ReadProblem, where a later fail() replaces an
 * earlier text.
 */
#include "msgbase/failure.h"

#include "platform/shared_file.h"

namespace heraldo {

std::string failureText(const std::string& what, int error) {
  return what + ": " + std::string(errorText(error));
}

// The constant false lets a reading step record its fault and return in one statement.
bool ReadProblem::fail(std::string text) {
  text_ = std::move(text);
  return false;
}

bool ReadProblem::cannotOpen(const std::string& path, int error) {
  return fail(failureText("cannot open " + path, error));
}

bool ReadProblem::damaged(const std::string& text) { return fail("damaged " + base_ + ": " + text); }

}  // namespace heraldo
