#pragma once
// The writer side of the hand-off file (layout: handoff_record.h). The file
// is made exclusively under a fresh relative name in the current directory,
// so that nothing someone else put there is ever opened or overwritten.
// Failures come back as values; the announce run reports them.
#include <optional>
#include <string>
#include <string_view>

#include "formats/handoff_record.h"
#include "platform/binary_file.h"

namespace heraldo {

class HandoffWriter {
 public:
  // Takes over a file open for writing and the name it is known by.
  HandoffWriter(BinaryFile file, std::string name) : file_(std::move(file)), name_(std::move(name)) {}

  // An empty hand-off file under a fresh name; none when it cannot be made.
  static std::optional<HandoffWriter> createFresh();

  const std::string& name() const { return name_; }

  // Appends record, text and the closing NUL. False once any write was lost.
  bool appendMessage(const HandoffRecord& record, std::string_view text);
  // Flushes and closes. False when anything written was lost.
  bool close();

 private:
  BinaryFile file_;
  std::string name_;
};

}  // namespace heraldo
