#pragma once
// A file of the web site that could not be written whole; the earlier file
// of that name is left as it was.
#include <string>

namespace heraldo {

struct PageFailure {
  std::string path;   // board path
  int openError = 0;  // why it could not even be started (system_error.h); 0: it was, but not finished
  bool operator==(const PageFailure&) const = default;
};

}  // namespace heraldo
