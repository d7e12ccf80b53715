#pragma once
// Creating the files of a new Squish or JAM base, so that a writer starting
// at the same moment never finds half a file, and another writer creating
// one first is as good.
#include <cstddef>
#include <string>

#include "config/errors.h"

namespace heraldo {

// A file that appears with all of `bytes` or not at all, and never replaces
// one that another program made meanwhile.
Status createWholeFile(const std::string& path, const void* bytes, std::size_t size);

// An empty file, unless one exists (whatever it holds).
Status createEmptyFile(const std::string& path);

}  // namespace heraldo
