#pragma once
// The records the web lists' tests feed them.
#include <cstdint>
#include <string>

#include "formats/area_record.h"

namespace heraldo::test {

inline std::uint16_t dosDate(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

inline AreaRecord area(std::int16_t number, const std::string& tag, const std::string& description) {
  AreaRecord a;
  a.areaNumber = number;
  a.tag = tag;
  a.description = description;
  return a;
}

}  // namespace heraldo::test
