#pragma once
// A section file of one group pass in FilebaseDir (TEMP.INF, and NTEMP.INF
// in filelist runs): the area scans write their entries into it, and once
// closed the run copies it into announcements or lists.
#include <string>

#include "config/errors.h"
#include "platform/text_file.h"

namespace heraldo {

class SectionFileWriter {
 public:
  // `path` is where the file is written, e.g. FilebaseDir + "TEMP.INF".
  explicit SectionFileWriter(std::string path) : path_(std::move(path)) {}

  // Starts the file afresh for a group pass (215 when it cannot be made).
  Status create();
  // A section file that lost text would lose announcements or list entries
  // of files the snapshots already count as announced (204).
  Status close();

  TextWriter& writer() { return writer_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  TextWriter writer_;
};

}  // namespace heraldo
