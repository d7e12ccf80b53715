#pragma once
// Line copy: a text file of the sysop's (header, footer) or a section file
// copied line by line into one or more open lists.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/errors.h"
#include "platform/text_file.h"

namespace heraldo {

// The line with its first "%D" replaced by `listDate`; later ones stay.
std::string substituteListDate(std::string_view line, std::string_view listDate);

// Copies every line of the text file `sourcePath` into each target, each line
// with a line end, and closes the copy with one empty line (so an empty file
// gives just that line). Lines are copied whole, however long. With a list
// date, the first "%D" of every line becomes that date.
// True when copied; false, having written nothing, when the source cannot be
// opened (an empty path names no file and cannot be opened); the failure of
// a source that cannot be read as text (then what was read is copied).
Result<bool> copyLines(std::string_view sourcePath, std::span<TextWriter* const> targets,
                       std::optional<std::string_view> listDate = std::nullopt);

}  // namespace heraldo
