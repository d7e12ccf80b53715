/*
 * Reads one fixed-size record, decodes it, then gathers its text byte by byte, leaving the file at
 * the next record.
 */
#include "heraldow/handoff_reader.h"

namespace heraldo {

bool HandoffReader::next(HandoffRecord& record, std::string& text) {
  HandoffBytes bytes;
  if (file_.read(bytes.data(), bytes.size()) != bytes.size()) return false;
  record = decodeHandoffRecord(bytes);
  text.clear();
  char c;
  while (file_.read(&c, 1) == 1 && c != '\0') text += c;
  return !failed();
}

}  // namespace heraldo
