/*
 * Creates an empty hand-off file and appends messages to it, each as an encoded record, its text
 * and a NUL.
 */
#include "announce/handoff_writer.h"

namespace heraldo {

std::optional<HandoffWriter> HandoffWriter::createFresh() {
  BinaryFile file;
  std::string name = createFreshFile(file, "heraldo-");
  if (name.empty()) return std::nullopt;
  return HandoffWriter(std::move(file), std::move(name));
}

bool HandoffWriter::appendMessage(const HandoffRecord& record, std::string_view text) {
  const HandoffBytes bytes = encodeHandoffRecord(record);
  // The view brings no terminator of its own, so one is written separately.
  const char nul = '\0';
  file_.write(bytes.data(), bytes.size());
  file_.write(text.data(), text.size());
  return file_.write(&nul, 1);
}

bool HandoffWriter::close() { return file_.close(); }

}  // namespace heraldo
