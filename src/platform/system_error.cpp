#include "platform/system_error.h"

#include <cstring>

namespace heraldo {

std::string_view errorText(int error) {
  if (error == 0) return "unknown error";
  return std::strerror(error);
}

}  // namespace heraldo
