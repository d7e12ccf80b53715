#pragma once
// Writing SYSFILE.DAT records, for building boards (sample board, tests):
// the counterpart of decodeSysfileRecord.
#include <array>
#include <cstdint>

#include "areas/area_record.h"

namespace heraldo {

// Text longer than its field is cut to leave the NUL; bytes heraldo does not
// read are 0.
std::array<std::uint8_t, kAreaRecordSize> encodeSysfileRecord(const AreaRecord& area);

}  // namespace heraldo
