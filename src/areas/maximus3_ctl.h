#pragma once
// FILEAREA.CTL as Maximus 3 writes it: text, one statement per line; blanks
// are spaces and tabs; a line whose first non-blank character is '%' is a
// comment. Keywords are whole words, matched without regard to case:
//
//   FileDivisionBegin <name> <access> <display file> <description>
//     FileArea <name>
//       ACS <privilege>[/<keys>]     access level and group, as FileAccess
//       Desc <text>                  the description
//       Download <path>              the directory of the files (required)
//       FileList <path>              the list of descriptions, when it is not
//                                    the download directory's FILES.BBS
//       Type <option> ...            CD or NoNew: never announced
//     End FileArea
//   FileDivisionEnd
//
// Divisions nest; an area inside one is known by the dotted name
// <division>.<name> (<outer>.<inner>.<name> two deep). Relative paths are
// taken from the Maximus directory. Other keywords (Upload, Barricade,
// MenuName, Override, ...) do not concern heraldo and are passed over.
#include <string>
#include <vector>

#include "config/errors.h"
#include "formats/area_record.h"
#include "platform/text_file.h"

namespace heraldo {

// True when the first keyword line of the text opens a Maximus 3 block
// (FileArea or FileDivisionBegin); a Maximus 2 file has Area blocks.
bool holdsMaximus3Blocks(TextReader& file);

// Every area of the file in file order, numbered from 1. A block or
// division that is not closed, a keyword without its value, an area without
// Download and a file without any area are refused (error 212, naming the
// file and the line).
Result<std::vector<AreaRecord>> readMaximus3Ctl(TextReader& file, const std::string& maxdir);

}  // namespace heraldo
