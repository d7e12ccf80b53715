#include "platform/console.h"
#include "platform/cp437.h"

#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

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

namespace {

// True when a key can be read at once: keys typed ahead, or keys coming from
// a file or a pipe that holds some. Then nobody is waiting on the prompt,
// and the console output need not be pushed out before the key is read
// (a long search would otherwise write once per page).
bool keyReady() {
  // Reading a regular file never waits; asked once.
  static const bool keysFromFile = [] {
    struct stat st;
    return ::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode);
  }();
  if (keysFromFile) return true;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) == 1 && (input.revents & POLLIN) != 0;
}

}  // namespace

int readKeyNoEcho() {
  if (!keyReady()) std::fflush(stdout);
  // Asked once: a pager reads a key per page of a long search.
  static const bool keysFromTerminal = ::isatty(STDIN_FILENO) != 0;
  if (!keysFromTerminal) {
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

namespace {

struct ConsoleState {
  bool utf8 = false;
  bool held = false;
  std::string kept;  // the text printed while held, as given (code page 437)
};

ConsoleState& consoleState() {
  static ConsoleState state;
  return state;
}

void writeOut(std::string_view text) {
  if (!consoleState().utf8) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return;
  }
  const std::string utf8 = cp437ToUtf8(text);
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

}  // namespace

void flushConsole() { std::fflush(stdout); }

void printToConsole(std::string_view text) {
  ConsoleState& state = consoleState();
  if (state.held) state.kept += text;
  else writeOut(text);
}

// How heraldo tells the programs it starts that the console is UTF-8.
constexpr char kCharsetVariable[] = "HERALDO_CONSOLE_CHARSET";

void useUtf8Console() {
  consoleState().utf8 = true;
  ::setenv(kCharsetVariable, "UTF-8", 1);
}

void useParentsConsoleCharset() {
  const char* charset = std::getenv(kCharsetVariable);
  if (charset != nullptr && std::string_view(charset) == "UTF-8") consoleState().utf8 = true;
}

void holdConsole() { consoleState().held = true; }

void showHeldConsole() {
  ConsoleState& state = consoleState();
  if (!state.held) return;
  state.held = false;
  writeOut(state.kept);
  state.kept.clear();
  std::fflush(stdout);
}

void dropHeldConsole() {
  ConsoleState& state = consoleState();
  state.held = false;
  state.kept.clear();
}

}  // namespace heraldo
