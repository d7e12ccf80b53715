/*
 * Builds the strings an announcement is put together from. forEachMessageLine reads a file and
 * cuts its lines at a NUL; readMessageLines collects them and copyFileBlock joins them with CR, so
 * files are cut by one rule in one place. The remaining functions format short pieces from values
 * and read no file.
 */
#include "announce/text_blocks.h"

#include <algorithm>

#include "platform/text_file.h"
#include "config/text_input_errors.h"
#include "config/version.h"

namespace heraldo {

Result<bool> forEachMessageLine(std::string_view boardPath, const std::function<void(std::string)>& visit) {
  if (boardPath.empty()) return false;
  TextReader reader;
  if (!reader.open(boardPath)) {
    // A failed open has two meanings: a file that cannot be read as text is a failure, while
    // anything else is a successful false.
    if (Status readable = textInputStatus(reader); !readable) return readable;
    return false;
  }
  std::string line;
  while (reader.readLine(line)) {
    // Without a NUL, find gives npos and min keeps the full size; ab, NUL, cd is cut to 2
    // characters.
    line.resize(std::min(line.size(), line.find('\0')));
    visit(line);
  }
  // readLine also stops on unreadable text, so leaving the loop does not by itself prove the end
  // of the file.
  if (Status readable = textInputStatus(reader); !readable) return readable;
  return true;
}

Result<std::optional<std::vector<std::string>>> readMessageLines(std::string_view boardPath) {
  std::vector<std::string> lines;
  Result<bool> read = forEachMessageLine(boardPath, [&lines](std::string line) { lines.push_back(std::move(line)); });
  if (!read) return read.status();
  if (!*read) return std::optional<std::vector<std::string>>();
  return std::optional<std::vector<std::string>>(std::move(lines));
}

std::string copyFileBlock(std::string_view boardPath) {
  // The run has read every header and footer once before the scan, and
  // stopped on one that cannot be read as text.
  Result<std::optional<std::vector<std::string>>> lines = readMessageLines(boardPath);
  if (!lines || !*lines) return {};
  std::string block;
  for (const std::string& line : **lines) block += line + '\r';
  block += '\r';  // the read that met the end of the file
  return block;
}

std::string totalsLine(std::uint32_t sizeKb, std::uint32_t newFiles) {
  std::string line = "*** Total: " + std::to_string(sizeKb) + "k in " + std::to_string(newFiles) + " file";
  if (newFiles > 1) line += 's';
  line += " ***\r";
  return line;
}

std::string tearline() { return std::string("\r\r--- Heraldo/2 v") + kVersion + "\r"; }

std::string addressText(const FidoAddress& address) {
  // The cast brings negative values into the unsigned range: -25536 prints as 40000.
  return std::to_string(static_cast<std::uint16_t>(address.zone)) + ":" +
         std::to_string(static_cast<std::uint16_t>(address.net)) + "/" +
         std::to_string(static_cast<std::uint16_t>(address.node));
}

std::string originLine(std::string_view origin, const FidoAddress& address) {
  origin = origin.substr(0, std::min(origin.find('\0'), kOriginWidth));
  return " * Origin: " + std::string(origin) + " (" + addressText(address) + ")\r";
}

}  // namespace heraldo
