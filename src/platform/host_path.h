#pragma once
// Board paths (DOS/OS2 form, as configured or built by the program) and
// their host form.
#include <string>
#include <string_view>

namespace heraldo {

// Pure mapping, no file-system access: every '\' becomes '/'; a leading drive
// "X:" is replaced by $HERALDO_DRIVE_X when that is set, else dropped (the
// path then starts at '/').
std::string mapBoardPath(std::string_view boardPath);

// Resolves letter case against the file system: each component that does not
// exist as written is looked up without regard to case (the first match in
// byte order of names wins). Components that match nothing stay as written,
// so a file about to be created keeps the name the program built, unless a
// file differing only in case exists, which is then used instead.
std::string resolveCase(const std::string& hostPath);

// mapBoardPath followed by resolveCase: the host path to open.
std::string hostPath(std::string_view boardPath);

// The directory part of a host path: everything before its last '/' ("/"
// for a file in the root, "." for a bare name).
std::string hostDirectoryOf(const std::string& hostPath);

// A directory setting ends in a separator: '\' is appended unless the text
// already ends in '\' or '/'.
std::string withDirSeparator(std::string_view dir);

}  // namespace heraldo
