/*
 * Clears the configuration line number and answers each read with the missing-file code.
 */
#include "run/config_reader.h"

#include "run/errors.h"

namespace heraldo {

int readConfig(Settings&, std::uint16_t& configLine, std::string_view) {
  configLine = 0;
  return kErrConfigMissing;
}

std::uint8_t levelFromWord(std::string_view) { return 0; }

}  // namespace heraldo
