#pragma once
// The two files of a Squish base: the area name (a path without extension)
// plus ".sqd" (data) and ".sqi" (index). New files get these lower-case
// extensions; existing ones are found in any letter case.
#include <string>
#include <string_view>

namespace heraldo {

struct SquishFileNames {
  std::string data;   // board path of name.sqd
  std::string index;  // board path of name.sqi
};

SquishFileNames squishFileNames(std::string_view areaName);

}  // namespace heraldo
