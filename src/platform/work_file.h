#pragma once
// Files the program makes for its own work (section files and the like)
// live in directories others may write to: each is made anew, so that a link
// or file someone placed at its name is never followed or written through.
#include <string_view>

namespace heraldo {

// Removes whatever is at the name (letter case resolved as for every board
// path) and creates the file exclusively, never following a link. Returns a
// descriptor open for writing, or -1 with `error` set (EISDIR when the name
// is a directory; EEXIST when something appeared at the name meanwhile).
int createWorkFile(std::string_view boardPath, int& error);

}  // namespace heraldo
