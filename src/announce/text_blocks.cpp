#include "announce/text_blocks.h"

#include <algorithm>

#include "platform/text_file.h"
#include "run/text_input_errors.h"
#include "run/version.h"

namespace heraldo {

bool readMessageLines(std::string_view boardPath, std::vector<std::string>& lines) {
  lines.clear();
  if (boardPath.empty()) return false;
  TextReader reader;
  if (!reader.open(boardPath)) {
    stopOnTextProblem(reader);
    return false;
  }
  std::string line;
  while (reader.readLine(line)) {
    line.resize(std::min(line.size(), line.find('\0')));
    lines.push_back(line);
  }
  stopOnTextProblem(reader);
  return true;
}

std::string copyFileBlock(std::string_view boardPath) {
  std::vector<std::string> lines;
  if (!readMessageLines(boardPath, lines)) return {};
  std::string block;
  for (const std::string& line : lines) block += line + '\r';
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
  return std::to_string(static_cast<std::uint16_t>(address.zone)) + ":" +
         std::to_string(static_cast<std::uint16_t>(address.net)) + "/" +
         std::to_string(static_cast<std::uint16_t>(address.node));
}

std::string originLine(std::string_view origin, const FidoAddress& address) {
  origin = origin.substr(0, std::min(origin.find('\0'), kOriginWidth));
  return " * Origin: " + std::string(origin) + " (" + addressText(address) + ")\r";
}

}  // namespace heraldo
