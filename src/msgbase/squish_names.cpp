/*
 * Appends each extension to the area name, which stays otherwise unchanged.
 */
#include "msgbase/squish_names.h"

namespace heraldo {

SquishFileNames squishFileNames(std::string_view areaName) {
  std::string stem(areaName);
  return SquishFileNames{stem + ".sqd", stem + ".sqi"};
}

}  // namespace heraldo
