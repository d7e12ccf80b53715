#include "platform/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace heraldo {

bool readConsoleLine(std::string& line) {
  line.clear();
  std::fflush(stdout);
  int c;
  bool any = false;
  while ((c = std::getchar()) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

int readKeyNoEcho() {
  std::fflush(stdout);
  if (!::isatty(STDIN_FILENO)) {
    int c = std::getchar();
    return c == EOF ? -1 : c;
  }
  termios saved;
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
    int c = std::getchar();
    return c == EOF ? -1 : c;
  }
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char byte = 0;
  ssize_t n = ::read(STDIN_FILENO, &byte, 1);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return n == 1 ? byte : -1;
}

void flushConsole() { std::fflush(stdout); }

void printToConsole(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

}  // namespace heraldo
