#pragma once
// One write of an append planned in advance. Squish and JAM both append a
// message as an ordered list of these, so that the order that keeps the
// base valid is written down once per kind and carried out by one executor
// (locked_base.h).
#include <cstddef>
#include <cstdint>
#include <string>

namespace heraldo {

struct PlannedWrite {
  std::size_t file;  // the file's position in its base's list of files
  std::uint64_t offset;
  std::string bytes;
  bool barrierAfter;  // the files written since the last barrier are made durable first
};

}  // namespace heraldo
