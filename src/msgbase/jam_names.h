#pragma once
// The four files of a JAM base: the area name (a stem, a path without
// extension) plus ".jhr" (headers), ".jdt" (texts), ".jdx" (index) and
// ".jlr" (lastread). New files get these lower-case extensions; existing
// ones are found in any letter case.
#include <string>
#include <string_view>

namespace heraldo {

struct JamFileNames {
  std::string header;    // board path of stem.jhr
  std::string text;      // stem.jdt
  std::string index;     // stem.jdx
  std::string lastread;  // stem.jlr
};

JamFileNames jamFileNames(std::string_view stem);

}  // namespace heraldo
