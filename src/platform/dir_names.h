#pragma once
// Directories as a *.MSG message area needs them: every name in a directory
// (whatever kind of entry it is), and creating one directory.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace heraldo {

enum class PathKind { Missing, Directory, Other };

PathKind pathKind(std::string_view boardPath);

// Every entry of the directory except "." and "..", in no particular order.
// False when the directory cannot be read.
bool listNames(std::string_view boardDir, std::vector<std::string>& names);

// The same names handed to `visit` one by one as the directory is read,
// for a caller that keeps nothing of most of them.
bool visitNames(std::string_view boardDir, const std::function<void(std::string_view)>& visit);

// Creates the last component of the path only (its parent must exist).
// True also when another program created the directory a moment before.
// On failure, `error` holds the system's error number.
bool makeDirectory(std::string_view boardDir, int& error);

// Makes the directory's entries durable (a name just linked, renamed or
// removed). Some file systems cannot sync a directory: the change stands
// all the same, and nothing is reported.
void syncDirectory(std::string_view boardDir);
// The same for a directory already given as a host path.
void syncHostDirectory(const std::string& hostDir);

}  // namespace heraldo
