#pragma once
// LoraBBS SYSFILE.DAT: a sequence of 640-byte area records (layout in
// area_record.h), no header. A last record shorter than 640 bytes is not an
// area; its bytes are ignored.
#include <cstdint>
#include <string_view>

#include "formats/area_record.h"
#include "areas/area_source.h"
#include "config/errors.h"
#include "platform/binary_file.h"

namespace heraldo {

class SysfileReader : public AreaSource {
 public:
  // 205 naming the file when it cannot be opened; 207 when it is no
  // regular file.
  Status open(std::string_view boardPath);
  void restart() override;
  Next next() override;

 private:
  BinaryFile file_;
};

}  // namespace heraldo
