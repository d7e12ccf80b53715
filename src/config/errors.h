#pragma once
// The error table and the one way failures travel. Codes are negative; their
// low byte selects a fixed message (206 to 255 as the board software has
// always printed them; 205 and down for messages of our own). A message may
// name a file: its "%1" stands for the failure's subject (a file name), "%2"
// for its detail (a cause or a kind of file), "%3" for a further cause. A
// message whose placeholder names a file shows it in the host's form, whole,
// whatever form the program built it in.
//
// Each message is marked fatal or not: a fatal failure stops the run where
// it happens; any other is told and the run goes on (isFatal).
//
// Library code returns a Status and never prints a failure or ends the
// program, with one exception: a non-fatal failure that the run only reports
// before it goes on goes straight to reportError, so that it stands in its
// place among the progress lines. The application layer prints fatal ones
// and ends the run.
#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace heraldo {

enum ErrorCode : int {
  kErrNone = 0,
  kErrAreaDefinitions = -51,      // 205
  kErrSectionFileLost = -52,      // 204
  kErrHeraldowFailed = -54,       // 202
  kErrMessageBase = -55,          // 201: a message base refused a step (%1: why)
  kErrListNotCreated = -56,       // 200: %2 (kind) %1 couldn't be created (%3: cause)
  kErrListWriteFailed = -57,      // 199
  kErrBoardBusy = -58,            // 198: another run holds the board's lock file (%1)
  kErrLockFile = -59,             // 197: the lock file %1 could not be made (%2: cause)
  kErrQueueWrite = -60,           // 196: a queue item in %1 could not be written (%2: cause)
  kErrQueueWaiting = -61,         // 195: announcements wait in the queue in %1 (%2: how many)
  kErrQueueItemDamaged = -62,     // 194: queue item %1, set aside as %2
  kErrQueueArea = -63,            // 193: queue item %1 names message area %2, undefined now
  kErrQueueRead = -64,            // 192: the queue in %1 could not be read (%2: cause)
  kErrQueueStray = -65,           // 191: %1 in the queue is not a queued announcement (%2: what it is)
  kErrQueueAreaGone = -66,        // 190: messages for area %2, unknown now, set aside as %1
  kErrQueueSetAside = -67,        // 189: %1 holds messages set aside for an area unknown now
  kErrQueueNotListed = -68,       // 188: item %1 is stored, but its areas are not listed yet
  kErrFilebaseDirMissing = -69,   // 187: FilebaseDir %1 is no directory that can be used (%2: cause)
  kErrTagArg = -70,               // 186
  kErrEchoTossLogArg = -71,       // 185
  kErrSemaphoreArg = -72,         // 184
  kErrChrsArg = -73,              // 183
  kErrEchoTossLogWrite = -74,     // 182
  kErrAreaWithoutTag = -75,       // 181
  kErrSemaphoreTouch = -76,       // 180
  kErrConsoleCharsetArg = -78,    // 178: ConsoleCharset value %1 unknown (empty: none given)
  kErrWebBaseUrlArg = -91,        // 165: WebBaseUrl value %1 is no http(s) address (empty: none given)
  kErrWebAreaUrlArg = -92,        // 164: WebAreaUrl line %1 is no directory and http(s) address
  kErrFeedNameArg = -90,          // 166
  kErrFeedLengthArg = -89,        // 167: FeedLength value %1 is no number of entries it takes (empty: none given)
  kErrDizSettleArg = -86,         // 170: DizSettle value %1 is no number of minutes in range (empty: none given)
  kErrDescriptionUnread = -85,    // 171: archive %1 gave no description (%2: why)
  kErrFilesBbsNotExtended = -84,  // 172: FILES.BBS %1 did not take the description of %2 (%3: why)
  kErrBothDAndF = -50,            // 206
  // Entries of our own (207-211): inputs that cannot be used as they are.
  // Their messages name the file ("%1").
  kErrNotRegularFile = -49,       // 207: %1 is %2 (what it is: wrongKindText), not a regular file
  kErrLineTooLong = -48,          // 208
  kErrReadFailed = -47,           // 209
  kErrSnapshotDamaged = -46,      // 210
  kErrSearchInputEnded = -45,     // 211
  kErrAreaFile = -44,             // 212: the area definitions %1 (file, line) are wrong: %2
  kErrMaximusCtl = -43,           // 213
  kErrResultFile = -42,           // 214
  kErrTempFile = -41,             // 215: %1 (%2: cause)
  kErrFilesBbsTooLong = -39,      // 217
  kErrFilesBbsMemory = -38,       // 218
  kErrFilesBbsMissing = -37,      // 219
  kErrSnapshotCreate = -36,       // 220: %1 (%2: cause)
  kErrNewList = -35,              // 221: %1 (%2: cause)
  kErrAllList = -34,              // 222: %1 (%2: cause)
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
  kErrTargetBeyondAreas = -77,    // 179: group %1 announces to message area %2, which no Area line defines
};

struct ErrorEntry {
  std::string_view message;
  bool fatal;
};

// The table entry of a code (by its low byte); none for bytes without one.
std::optional<ErrorEntry> errorEntry(int code);

// The outcome of a step: ok, or an error code with the file (or other text)
// its message names.
class Status {
 public:
  Status() = default;
  Status(ErrorCode code, std::string subject = {}, std::string detail = {}, std::string cause = {})
      : code_(code), subject_(std::move(subject)), detail_(std::move(detail)), cause_(std::move(cause)) {}
  static Status ok() { return {}; }

  bool isOk() const { return code_ == kErrNone; }
  explicit operator bool() const { return isOk(); }
  ErrorCode code() const { return code_; }
  const std::string& subject() const { return subject_; }
  // The table's message with the subject and detail in their places.
  std::string message() const;

 private:
  ErrorCode code_ = kErrNone;
  std::string subject_;
  std::string detail_;
  std::string cause_;
};

// The outcome of a step that yields a value: the value, or the failure that
// kept it from being made (never both, never neither).
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Status failure) : failure_(std::move(failure)) { assert(!failure_.isOk()); }
  Result(ErrorCode code) : Result(Status(code)) {}

  bool isOk() const { return value_.has_value(); }
  explicit operator bool() const { return isOk(); }
  // The failure; ok when there is a value.
  const Status& status() const { return failure_; }

  T& value() { assert(isOk()); return *value_; }
  const T& value() const { assert(isOk()); return *value_; }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

 private:
  std::optional<T> value_;
  Status failure_;
};

// Prints the failure's message on standard output. Returns; whether the run
// goes on is the caller's decision.
void reportError(const Status& failure);

// The table's verdict on a failure: fatal ones stop the run where they
// happen, others are told and the run goes on.
bool isFatal(const Status& failure);

}  // namespace heraldo
