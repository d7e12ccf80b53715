/*
 * Builds an area's console line in two parts: the opening has no newline, so the counts printed
 * after the work complete the same line.
 */
#include "scan/progress_line.h"

#include "platform/console.h"

namespace heraldo {
namespace {

std::string filesText(std::uint32_t count) {
  return std::to_string(count) + (count == 1 ? " File" : " Files");
}

}  // namespace

std::string progressStart(std::string_view tag) {
  std::string text = "\xFE ";
  text += tag;
  // The test keeps the unsigned subtraction from wrapping for longer tags; a tag of 4 gets 8
  // spaces.
  if (tag.size() < 12) text.append(12 - tag.size(), ' ');
  text += " ... ";
  return text;
}

std::string initProgressEnd(std::uint32_t files) { return std::to_string(files) + " File(s).\n"; }

std::string announceProgressEnd(std::uint32_t announced, std::uint32_t examined) {
  return filesText(announced) + " announced (total " + filesText(examined) + " in this area).\n";
}

std::string filelistProgressEnd(std::uint32_t written) {
  return filesText(written) + " written to filelist.\n";
}

void printProgress(std::string_view text) {
  printToConsole(text);
  // Without a newline, the opening could otherwise sit in a buffer.
  flushConsole();
}

}  // namespace heraldo
