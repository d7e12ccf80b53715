#pragma once
// The search's result file (`resultfile`): created or emptied, or appended
// to when `resultappend` is set. A file that cannot be opened, or a setting
// that names none, reports error 214 and the search goes on with every write
// to the file dropped.
#include <string_view>

#include "platform/text_file.h"
#include "config/config.h"

namespace heraldo {

class ResultFile {
 public:
  ResultFile() = default;
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  void open(const Config& config);
  bool isOpen() const { return writer_.isOpen(); }
  // Each '\n' in `text` is written as CR LF.
  void write(std::string_view text) { writer_.write(text); }
  // Flushes and closes. Reports error 214 when anything written was lost.
  void close();

 private:
  TextWriter writer_;
};

}  // namespace heraldo
