#pragma once
// The one error routine. Codes are negative; their low byte (206 to 255)
// selects a fixed message.
#include <optional>
#include <string_view>

namespace heraldo {

enum ErrorCode : int {
  kErrBothDAndF = -50,            // 206
  // Entries of our own (207-211): inputs that cannot be used as they are.
  // Their messages name the file ("%s").
  kErrNotRegularFile = -49,       // 207
  kErrLineTooLong = -48,          // 208
  kErrReadFailed = -47,           // 209
  kErrSnapshotDamaged = -46,      // 210
  kErrSearchInputEnded = -45,     // 211
  kErrMaximusCtl = -43,           // 213
  kErrResultFile = -42,           // 214
  kErrTempFile = -41,             // 215
  kErrHandoffCreate = -40,        // 216
  kErrFilesBbsTooLong = -39,      // 217
  kErrFilesBbsMemory = -38,       // 218
  kErrFilesBbsMissing = -37,      // 219
  kErrSnapshotCreate = -36,       // 220
  kErrNewList = -35,              // 221
  kErrAllList = -34,              // 222
  kErrNewListFooter = -33,        // 223
  kErrAllListFooter = -32,        // 224
  kErrNewListHeader = -31,        // 225
  kErrAllListHeader = -30,        // 226
  kErrNewFilesDays = -27,         // 229
  kErrResultFileArg = -26,        // 230
  kErrListHeaderFooterArg = -25,  // 231
  kErrNewListNameArg = -24,       // 232
  kErrAllListNameArg = -23,       // 233
  kErrHtmlListNameArg = -22,      // 234
  kErrJsonListNameArg = -21,      // 235
  kErrGroupListNameArg = -20,     // 236
  kErrSpaceArg = -19,             // 237
  kErrOrigin = -18,               // 238
  kErrFooterArg = -17,            // 239
  kErrHeaderArg = -16,            // 240
  kErrSubjectArg = -15,           // 241
  kErrAreaArg = -14,              // 242
  kErrNoArea = -13,               // 243
  kErrTooManyAreas = -12,         // 244
  kErrFilebaseDir = -11,          // 245
  kErrNoSubject = -10,            // 246: no subject line at all (an entry of our own)
  kErrTooManyGroups = -9,         // 247
  kErrGroupNumbers = -8,          // 248
  kErrLevel = -7,                 // 249
  kErrAddress = -6,               // 250
  kErrTo = -5,                    // 251
  kErrSysop = -4,                 // 252
  kErrLoraDir = -3,               // 253
  kErrAddressFormat = -2,         // 254
  kErrConfigMissing = -1,         // 255
};

struct ErrorEntry {
  std::string_view message;
  bool fatal;
};

// The table entry of a code (by its low byte); none for bytes without one.
std::optional<ErrorEntry> errorEntry(int code);

// Prints the message of `code` on standard output. A fatal entry ends the
// program with exit status 1 (open output streams are flushed); a non-fatal
// one, or a byte without an entry, returns.
void reportError(int code);
// The same for an entry whose message names a file or line: its "%s" is
// replaced by `name`.
void reportError(int code, std::string_view name);

// Ends the program with exit status 1 after a failure that has no table entry
// (its message already printed). Output streams are flushed.
[[noreturn]] void fatalExit();

}  // namespace heraldo
