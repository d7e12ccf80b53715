#pragma once
#include <string>
#include <string_view>

namespace heraldo {

// Reads one line from standard input without its line end (a CR before the
// LF is dropped). False at end of input with nothing read.
bool readConsoleLine(std::string& line);

// Reads one key without echo. On a terminal the terminal is put in raw,
// no-echo mode for that key and restored afterwards; otherwise the next byte
// of standard input is taken. Returns the byte, or -1 at end of input.
int readKeyNoEcho();

// Writes code page 437 text to standard output: the bytes as they are, or
// translated to UTF-8 after useUtf8Console(). While the console is held,
// the text is kept back instead.
void printToConsole(std::string_view text);

// Flushes standard output (before another program writes to the console).
void flushConsole();

// From now on the console gets UTF-8: every code page 437 byte above 127
// (the progress marker, the box lines of the reports) becomes its Unicode
// character. Programs started from now on are told so (the environment).
void useUtf8Console();
// In a program started by heraldo: the console's character set as heraldo
// chose it.
void useParentsConsoleCharset();

// The console of a quiet run: what is printed is kept back until the run
// knows whether anything happened.
void holdConsole();
// Prints what was kept back and stops holding: something happened (a
// failure, an announcement, a wait) and the run's lines are wanted.
void showHeldConsole();
// Forgets what was kept back (a quiet run that did nothing).
void dropHeldConsole();

}  // namespace heraldo
