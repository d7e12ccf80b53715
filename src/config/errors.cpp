/*
 * Turns failure codes into the sentences a user reads. One constant table, keyed by the low byte
 * of a code, holds the wording, the fatal mark and a note of which arguments are file names.
 * tableRow is the single lookup: errorEntry and Status::message both go through it, isFatal builds
 * on errorEntry, and reportError prints what Status::message returns. Nothing here changes state
 * of its own or ends the run, so a caller has to ask isFatal and act on the answer.
 */
#include "config/errors.h"

#include "platform/console.h"
#include "platform/host_path.h"

#include <cstdio>
#include <string>

namespace heraldo {
namespace {

// Which placeholders of a message name a file: those are shown in the
// host's form.
enum PathArgs : unsigned char { kNoPath = 0, kPath1 = 1, kPath2 = 2, kPath12 = 3 };

// One table line. The view points into a string literal, which lives as long as the program, so
// rows and the entries made from them can be handed around without copying text.
struct TableRow {
  unsigned char byte;
  std::string_view message;
  bool fatal;
  // A set of bits, tested one by one in Status::message. A row that leaves it out shows its
  // arguments exactly as given, which suits values such as the number quoted by 167.
  PathArgs paths = kNoPath;
};

// A new row needs a byte no other row has, because the search stops at the first match, and an
// ErrorCode equal to that byte minus 256: row 200 belongs to -56. Order is free, as 187 standing
// after 196 shows. The path flag must agree with the wording: in 200 "%1" is a file but "%2" is a
// kind of file, so only kPath1 is set. Line ends are part of the text.
constexpr TableRow kTable[] = {
    {164, "WebAreaUrl needs an area's download directory and its address, starting with http:// or https://, not \"%1\".\n", true},
    {165, "WebBaseUrl needs the address of the web site, starting with http:// or https://, not \"%1\".\n", true},
    {166, "FeedName keyword needs argument.\n", true},
    {167, "FeedLength needs a number of entries from 1 to 1000, not \"%1\".\n", true},
    {170, "DizSettle needs a number of minutes from 0 to 1440, not \"%1\".\n", true},
    {171, "%1: no description could be read from the archive (%2); the file waits for its FILES.BBS line.\n", false, kPath1},
    {172, "%1 did not take the description of %2 (%3); the file waits for its line.\n", false, kPath1},
    {178, "ConsoleCharset must be CP437 or UTF-8, not \"%1\".\n", true},
    {179, "Group \"%1\" announces to message area %2, which no Area line defines: its announcements would be lost.\n", true},
    {180, "Semaphore %1 couldn't be touched: %2.\n", false, kPath1},
    {181, "Area %1 has no Tag: it is not listed in EchoTossLog.\n", false, kPath1},
    {182, "EchoTossLog %1 couldn't be written: %2.\n", false, kPath1},
    {183, "Chrs needs a character set and a level (Chrs CP437 2).\n", true},
    {184, "Semaphore keyword needs argument.\n", true},
    {185, "EchoTossLog keyword needs argument.\n", true},
    {186, "Tag must have argument.\n", true},
    {188, "Queued announcement %1 is stored, but its areas couldn't be listed in EchoTossLog; it waits, and the next announce lists them.\n", false, kPath1},
    {189, "%1 holds announcements set aside for a message area HERALDO.CFG does not define; once the area is back, rename it to a free QUEUED.<n> name.\n", false, kPath1},
    {190, "Messages for message area %2, which HERALDO.CFG does not define now, were set aside as %1; the other areas got theirs.\n", false, kPath1},
    {191, "%1 in the announcement queue is not a queued announcement (%2); it was left alone.\n", false, kPath1},
    {192, "The announcement queue in %1 couldn't be read (%2).\n", true, kPath1},
    {193, "Queued announcement %1 is for message area %2, which HERALDO.CFG does not define; it waits.\n", false, kPath1},
    {194, "Queued announcement %1 is damaged; it was set aside as %2.\n", false, kPath12},
    {195, "Announcements wait in %1 (%2); the next announce delivers them.\n", false, kPath1},
    {196, "The announcement couldn't be queued in %1 (%2); nothing was announced or committed.\n", true, kPath1},
    {187, "FilebaseDir %1 couldn't be used (%2); it must be an existing directory.\n", true, kPath1},
    {197, "Lock file %1 couldn't be created (%2).\n", true, kPath1},
    {198, "Another heraldo run is working on this board (%1 stayed locked); nothing was changed.\n", true, kPath1},
    {199, "%2 %1 couldn't be written completely (disk full?).\n", true, kPath1},
    {200, "%2 %1 couldn't be created (%3).\n", true, kPath1},
    // The reason alone: the program that reports it frames the line.
    {201, "%1", true},
    {202, "%2: the announcements wait in %1; the next announce delivers them.\n", false, kPath1},
    {204, "Tempfile %1 couldn't be written completely.\n", true, kPath1},
    {205, "Area definition file %1 couldn't be opened.\n", true, kPath1},
    {206, "Sysop confused. Try either 'd' or 'f'.", true},
    {207, "%1 is %2, not a regular file.\n", true, kPath1},
    {208, "%1 is longer than 1048576 bytes.\n", true, kPath1},
    {209, "%1 couldn't be read.\n", true, kPath1},
    {210, "%1 is damaged; 'heraldo init' rebuilds it.\n", true, kPath1},
    {211, "Input ended before the search text and options were read.\n", true},
    {212, "Error in %1: %2.\n", true, kPath1},
    {213, "Error in Maximus' FILEAREA.CTL.\n", true},
    {214, "Couln't append to ResultFile.\n", false},
    {215, "Tempfile %1 in the filebase directory couldn't be created (%2).\n", true, kPath1},
    {217, "FILES.BBS contains more than 1999 lines - try splitting area.\n", true},
    {218, "Not enough memory to allocate buffer for FILES.BBS file - try splitting area.\n", true},
    {219, "One of the FILES.BBS files doesn't exist.\n", false},
    {220, "Filebase file %1 couldn't be created or written (%2).\n", true, kPath1},
    {221, "NewListFile %1 couldn't be created (%2).\n", true, kPath1},
    {222, "AllListFile %1 couldn't be created or opened (%2).\n", true, kPath1},
    {223, "NewListFooter file not found.\n", false},
    {224, "AllListFooter file not found.\n", false},
    {225, "NewListHeader file not found.\n", false},
    {226, "AllListHeader file not found.\n", false},
    {229, "NewFilesDays needs numeric argument.\n", true},
    {230, "ResultFile needs argument.\n", true},
    {231, "File List Header/Footer keyword needs argument.\n", true},
    {232, "NewListName keyword needs argument.\n", true},
    {233, "AllListName keyword needs argument.\n", true},
    {234, "HtmlListName keyword needs argument.\n", true},
    {235, "JsonListName keyword needs argument.\n", true},
    {236, "GroupListName keyword needs argument.\n", true},
    {237, "Spaces keyword needs argument.\n", true},
    {238, "Origin keyword or argument missing.\n", true},
    {239, "Footer must have argument.\n", true},
    {240, "Header must have argument.\n", true},
    {241, "Subject must have argument.\n", true},
    {242, "Area must have argument.\n", true},
    {243, "Must specify at least one area.\n", true},
    {244, "Can't specify more than 20 areas.\n", true},
    {245, "FilebaseDir keyword or argument missing.\n", true},
    {246, "Must specify at least one Subject (announcement group).\n", true},
    {247, "Can't specify more than 20 groups.\n", true},
    {248, "Must specify at least one group.\n", true},
    {249, "MinLevel or MaxLevel argument wrong or missing.\n", true},
    {250, "Address keyword missing.\n", true},
    {251, "To keyword missing.\n", true},
    {252, "Sysop keyword or argument missing.\n", true},
    {253, "LoraDir keyword or argument missing.\n", true},
    {254, "Illegal adress format.\n", true},
    {255, "HERALDO.CFG not found - must be in current directory.\n", true},
};

// Plain linear search. The pointer refers to the static table, so it stays valid and is never
// owned by the caller.
const TableRow* tableRow(int code) {
  // Masking a negative code gives its value plus 256 for the codes in use: -1 becomes 255 and -92
  // becomes 164. Higher bits are dropped, so 200 and -56 reach the same row.
  auto byte = static_cast<unsigned char>(code & 0xFF);
  for (const TableRow& row : kTable) {
    if (row.byte == byte) return &row;
  }
  // Reached for kErrNone, whose byte 0 has no row, and for gaps such as 203 or 216. Both callers
  // test for it before using the row.
  return nullptr;
}

}  // namespace

// Copies out the wording and the fatal mark only. The wording still has its placeholders, and the
// path flags stay private to this file; Status::message is the way to get finished text.
std::optional<ErrorEntry> errorEntry(int code) {
  if (const TableRow* row = tableRow(code)) return ErrorEntry{row->message, row->fatal};
  return std::nullopt;
}

// Works on copies of the arguments, so subject() still returns the form the program built, even
// after the message has been made.
std::string Status::message() const {
  const TableRow* row = tableRow(code_);
  // An ok status ends here too, and its message is the empty string.
  if (!row) return {};
  // The argument is mapped by itself, before it is put into the sentence, so the fixed wording
  // never passes through the path conversion.
  const std::string subject = (row->paths & kPath1) ? mapBoardPath(subject_) : subject_;
  // Only row 194 sets this bit, since there both placeholders are file names. The cause has no
  // such bit and is always shown as given.
  const std::string detail = (row->paths & kPath2) ? mapBoardPath(detail_) : detail_;
  std::string text;
  const std::string_view message = row->message;
  // A single pass over the table text, not repeated replacement: inserted arguments are not
  // scanned again, so a file called "A%2.ZIP" keeps its "%2".
  for (std::size_t i = 0; i < message.size(); ++i) {
    // The '\0' stands in for a character past the end, so a final '%' is copied like ordinary text
    // instead of being read beyond the view.
    const char next = i + 1 < message.size() ? message[i + 1] : '\0';
    if (message[i] == '%' && (next == '1' || next == '2' || next == '3')) {
      // Steps onto the digit, and the loop's own increment then passes it; without this "%1" would
      // leave a stray "1" behind the argument.
      ++i;
      // An empty argument adds nothing, so 167 without a value reads: not "".
      text += next == '1' ? subject : next == '2' ? detail : cause_;
    } else {
      text += message[i];
    }
  }
  return text;
}

// Gives false for an ok status and also for a code without a row, so a new code counts as
// non-fatal until the table has a line for it.
bool isFatal(const Status& failure) {
  std::optional<ErrorEntry> entry = errorEntry(failure.code());
  return entry && entry->fatal;
}

// Prints fatal and non-fatal failures alike, without consulting the fatal mark.
void reportError(const Status& failure) {
  std::string text = failure.message();
  // A failure is always told, with the lines that led to it.
  showHeldConsole();
  // The text goes out as the table words it; row 201, for one, has no line end of its own.
  printToConsole(text);
}

}  // namespace heraldo
