/*
 * Turns eight successive generator draws into one serial, advancing the generator with every call.
 */
#include "announce/msgid_serial.h"

namespace heraldo {

std::string MsgidSerials::next() {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  std::string serial;
  for (int i = 0; i < 8; ++i) serial += kHexDigits[generator_() % 16];
  return serial;
}

}  // namespace heraldo
