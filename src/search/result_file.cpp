#include "search/result_file.h"

#include "config/errors.h"

namespace heraldo {

void ResultFile::open(const Config& config) {
  bool opened = false;
  if (!config.resultfile.empty()) {
    opened = config.resultappend ? writer_.openAppend(config.resultfile)
                                 : writer_.replace(config.resultfile);
  }
  if (!opened) reportError(kErrResultFile);
}

void ResultFile::close() {
  if (!writer_.isOpen()) return;
  if (!writer_.close()) reportError(kErrResultFile);
}

}  // namespace heraldo
