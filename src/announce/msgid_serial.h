#pragma once
// The serial of a MSGID control line: 8 lowercase hexadecimal digits, one
// draw of the run's generator per digit (modulo 16), leftmost digit first.
//
// Tossers drop a message whose MSGID they have seen before, so serials must
// not repeat between runs: the generator is seeded once per run from a
// source that differs between runs and processes (entropySeed), never from
// the time in whole seconds.
#include <cstdint>
#include <random>
#include <string>

namespace heraldo {

class MsgidSerials {
 public:
  explicit MsgidSerials(std::uint64_t seed) : generator_(seed) {}
  // A fresh serial; every message draws its own.
  std::string next();

 private:
  std::mt19937_64 generator_;
};

}  // namespace heraldo
