#include "search/result_file.h"

#include "config/errors.h"
#include "config/text_input_errors.h"
#include "platform/system_error.h"

namespace heraldo {

void ResultFile::open(const Config& config) {
  bool opened = false;
  if (!config.resultfile.empty()) {
    opened = config.resultappend ? writer_.openAppend(config.resultfile)
                                 : writer_.replace(config.resultfile);
  }
  if (opened) return;
  // A name that is no regular file is told as what it is.
  if (isWrongKindError(writer_.error())) reportError(wrongKindStatus(config.resultfile, writer_.error()));
  else reportError(kErrResultFile);
}

void ResultFile::close() {
  if (!writer_.isOpen()) return;
  if (!writer_.close()) reportError(kErrResultFile);
}

}  // namespace heraldo
