/*
 * Reads a text of the board into lines, with the list date put in when given; a file that opens
 * but yields no line gives an empty vector, not none.
 */
#include "weblist/frame_text.h"

#include "lists/line_copy.h"
#include "platform/text_file.h"

namespace heraldo {

std::optional<std::vector<std::string>> readFrameText(std::string_view boardPath,
                                                      std::optional<std::string_view> listDate) {
  if (boardPath.empty()) return std::nullopt;
  TextReader reader;
  if (!reader.open(boardPath)) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; reader.readLine(line);)
    lines.push_back(listDate ? substituteListDate(line, *listDate) : line);
  return lines;
}

}  // namespace heraldo
