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

// Writes the bytes to standard output as they are (code page 437 text).
void printToConsole(std::string_view text);

// Flushes standard output (before another program writes to the console).
void flushConsole();

}  // namespace heraldo
