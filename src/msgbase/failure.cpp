#include "msgbase/failure.h"

#include "platform/shared_file.h"

namespace heraldo {

std::string failureText(const std::string& what, int error) {
  return what + ": " + std::string(errorText(error));
}

}  // namespace heraldo
