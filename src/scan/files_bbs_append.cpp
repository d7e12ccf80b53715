/*
 * Turns a description into FILES.BBS lines and puts ready lines at the end of such a file, as two
 * separate steps that share no state. The append opens the file, reads all of it, and derives a
 * shape from the contents. That shape alone decides whether to refuse, to leave the file as it is,
 * or to write, and which line ends the block takes. The reading and the writing use the same open
 * file.
 */
#include "scan/files_bbs_append.h"

#include <chrono>

#include "platform/appended_list_file.h"
#include "platform/ascii_case.h"
#include "platform/system_error.h"
#include "scan/archive_description_text.h"
#include "scan/files_bbs.h"
#include "scan/list_entry.h"

namespace heraldo {
namespace {

// How long an append waits for a board program that holds FILES.BBS.
constexpr std::chrono::milliseconds kLockPatience(10000);

// A line without a space is compared whole: "NEW.ZIP" alone matches the name, "NEW.ZIPPED other"
// does not.
bool isLineFor(std::string_view line, std::string_view name) {
  line = line.substr(0, line.find('\0'));  // the line table cuts a line there
  return equalsIgnoringCase(line.substr(0, line.find(' ')), name);
}

}  // namespace

std::vector<std::string> filesBbsDescriptionLines(std::string_view name, const std::vector<std::string>& lines,
                                                  unsigned counterWidth) {
  std::vector<std::string> out;
  // front() needs at least one line. An empty first line still gives one piece, so out starts with
  // the name and a space.
  std::vector<std::string> first = descriptionPieces(lines.front(), counterWidth);
  out.push_back(std::string(name) + " " + first.front());
  for (std::size_t i = 1; i < first.size(); ++i) out.push_back(" |" + first[i]);
  for (std::size_t i = 1; i < lines.size(); ++i)
    for (const std::string& piece : continuationPieces(lines[i], counterWidth)) out.push_back(" |" + piece);
  // The guard matters: resize on a shorter list would pad it with empty lines.
  if (out.size() > kMaxDescriptionLines) out.resize(kMaxDescriptionLines);
  return out;
}

bool nameFitsFilesBbs(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    // Where char is signed, a byte from 0x80 up would count as below the space and be refused.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= ' ' || byte == 0x7F) return false;
  }
  return true;
}

FilesBbsShape filesBbsShape(std::string_view contents, std::string_view name) {
  FilesBbsShape shape;
  shape.holdsEndMark = contents.find('\x1A') != std::string_view::npos;
  const std::size_t firstLf = contents.find('\n');
  // The first LF decides for the whole file: in "A.ZIP a\n" it stands at 7 after an 'a', so LF
  // alone is used. An LF at 0 has no byte before it to look at.
  shape.crlf = firstLf == std::string_view::npos || (firstLf > 0 && contents[firstLf - 1] == '\r');
  shape.endsWithLineEnd = contents.empty() || contents.back() == '\n';
  shape.endsWithCr = !contents.empty() && contents.back() == '\r';
  std::size_t start = 0;
  // A final line end opens no further line: after "A\r\n" start is 3, the size, and the count
  // stays 1.
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string_view::npos) end = contents.size();
    std::string_view line = contents.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++shape.lines;
    if (!shape.describes && isLineFor(line, name)) shape.describes = true;
    start = end + 1;
  }
  return shape;
}

std::string appendedBlock(const FilesBbsShape& shape, const std::vector<std::string>& lines) {
  const std::string_view lineEnd = shape.crlf ? "\r\n" : "\n";
  std::string block;
  // After "B.ZIP b\r" in a CR LF file only the LF is due; a full line end would leave CR CR LF.
  if (!shape.endsWithLineEnd) block = shape.crlf && shape.endsWithCr ? "\n" : std::string(lineEnd);
  for (const std::string& line : lines) {
    block += line;
    block += lineEnd;
  }
  return block;
}

Result<AppendOutcome> appendDescription(std::string_view boardPath, std::string_view name,
                                        const std::vector<std::string>& lines) {
  auto refused = [&](std::string why) {
    return Status(kErrFilesBbsNotExtended, std::string(boardPath), std::string(name), std::move(why));
  };
  AppendedListFile file;
  if (!file.open(boardPath, kLockPatience)) return refused(std::string(errorText(file.lastError())));
  std::string contents;
  if (!file.readAll(contents)) return refused(std::string(errorText(file.lastError())));
  const FilesBbsShape shape = filesBbsShape(contents, name);
  if (shape.holdsEndMark)
    return refused("it holds an end-of-file mark (Ctrl-Z), and a line after it would not be read");
  if (shape.describes) return AppendOutcome::AlreadyDescribed;
  // Comes after the test for the name, so a full file that already holds the line is not refused.
  // 1998 lines take one more, not two.
  if (shape.lines + lines.size() > FilesBbs::kMaxLines)
    return refused("it would grow beyond " + std::to_string(FilesBbs::kMaxLines) + " lines");
  if (!file.append(appendedBlock(shape, lines)) || !file.sync()) {
    // A disk that filled up part-way must not leave half a line: the next
    // run would take it for the file's line and announce a cut description.
    const std::string why(errorText(file.lastError()));
    // contents.size() is the length before the write, so the cut also covers the line end put
    // before the new lines.
    file.cutBackTo(contents.size());
    return refused(why);
  }
  return AppendOutcome::Appended;
}

}  // namespace heraldo
