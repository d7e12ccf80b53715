/*
 * Builds a base's four file names by appending each extension to the stem.
 */
#include "msgbase/jam_names.h"

namespace heraldo {

JamFileNames jamFileNames(std::string_view stem) {
  std::string s(stem);
  return JamFileNames{s + ".jhr", s + ".jdt", s + ".jdx", s + ".jlr"};
}

}  // namespace heraldo
