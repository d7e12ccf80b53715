/*
 * Reads the source once and writes each line to every target before reading the next. The source's
 * status is asked both after a failed open and after the last line, because readLine() ends the
 * loop without telling why.
 */
#include "lists/line_copy.h"

#include "platform/text_file.h"
#include "config/text_input_errors.h"

namespace heraldo {

std::string substituteListDate(std::string_view line, std::string_view listDate) {
  std::string result(line);
  std::size_t at = result.find("%D");
  // Two characters give way to a date of any length, so the line may grow.
  if (at != std::string::npos) result.replace(at, 2, listDate);
  return result;
}

Result<bool> copyLines(std::string_view sourcePath, std::span<TextWriter* const> targets,
                       std::optional<std::string_view> listDate) {
  if (sourcePath.empty()) return false;
  TextReader source;
  if (!source.open(sourcePath)) {
    if (Status readable = textInputStatus(source); !readable) return readable;
    return false;
  }
  std::string line;
  auto writeToAll = [&](std::string_view text) {
    for (TextWriter* target : targets) target->writeLine(text);
  };
  while (source.readLine(line)) {
    if (listDate)
      writeToAll(substituteListDate(line, *listDate));
    else
      writeToAll(line);
  }
  // The read that meets the end of the source gives the closing empty line.
  writeToAll("");
  // Checked after the closing empty line, so a partial copy is closed like a whole one.
  if (Status readable = textInputStatus(source); !readable) return readable;
  return true;
}

}  // namespace heraldo
