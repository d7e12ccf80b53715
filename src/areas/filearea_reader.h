#pragma once
// Maximus FILEAREA.CTL: text, one statement per line; an area block runs
// from an `area` line to the next `end area` line. Only the keywords area,
// fileaccess, fileinfo, download and end area are understood; everything
// else is ignored. Keywords match without regard to case and by the start
// of the line, so "AreaXY" is an `area` line.
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/area_record.h"
#include "areas/area_source.h"
#include "config/errors.h"
#include "platform/text_file.h"

namespace heraldo {

// Group number of a privilege spec (lower case): the first character after
// its first '/' gives 1-26 for a-z, 27-36 for 0-9, and 0 for anything else
// or when there is no '/'.
std::int16_t groupFromKeyCode(std::string_view privilegeSpec);

class FileareaReader : public AreaSource {
 public:
  // 205 naming the file when it cannot be opened, or the failure of a file
  // that cannot be read as text.
  Status open(std::string_view boardPath);
  // Back to the first line; area numbering starts again at 1. The last
  // values seen are kept (a block without a fileinfo, fileaccess or
  // download line takes the one read before it, in this pass or an earlier
  // one; before any, it is empty).
  void restart() override;
  // Reads to the next `end area` and hands out the block. An unclosed block
  // at the end of the file is dropped. A keyword line without an argument
  // gives kErrMaximusCtl; a file that cannot be read as text names itself; a
  // file without any block gives 212, naming its last line.
  Next next() override;

 private:
  // A keyword line without its argument (or the text problem that cut it).
  Status damaged() const;

  std::string path_;
  TextReader file_;
  std::int16_t areaCounter_ = 1;
  std::string tag_;
  std::string privilegeSpec_;
  std::string description_;
  std::string downloadPath_;
};

}  // namespace heraldo
