#pragma once
// Reads the messages of a hand-off file one by one: a 382-byte record, then
// the text up to its NUL. A last record cut short ends the file unread; a
// text that meets the end of the file before its NUL ends there.
#include <string>
#include <string_view>

#include "formats/handoff_record.h"
#include "platform/binary_file.h"

namespace heraldo {

class HandoffReader {
 public:
  bool open(std::string_view path) { return file_.open(path, BinaryFile::Mode::Read); }
  // Why open() failed (system_error.h).
  int error() const { return file_.error(); }

  // The next message; false once no whole record is left, or when reading
  // failed (then failed() is true and the message met is not handed out).
  // The text keeps every byte before its NUL, however many (49,999 were
  // once the limit; nothing is cut now).
  bool next(HandoffRecord& record, std::string& text);
  // A read error, as opposed to the end of the file: the messages after it
  // are unknown.
  bool failed() const { return file_.readFailed(); }

 private:
  BinaryFile file_;
};

}  // namespace heraldo
