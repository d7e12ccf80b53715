#pragma once

namespace heraldo {

// Shown in the banner, the message control lines, the tearline and the
// list and search trailers.
inline constexpr char kVersion[] = "0.28b";

}  // namespace heraldo
