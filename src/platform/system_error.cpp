/*
 * Turns error numbers into text, with one table for the wrong-kind errors and strerror for the
 * system's numbers. The three public functions share kindOf, where a null result means the number
 * is no wrong-kind error.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace heraldo {
namespace {

struct KindText {
  int error;
  std::string_view text;     // errorText, worded as the system words EISDIR
  std::string_view article;  // wrongKindText
};

constexpr KindText kKinds[] = {
    {kErrorIsFifo, "Is a FIFO", "a FIFO"},
    {kErrorIsCharacterDevice, "Is a character device", "a character device"},
    {kErrorIsBlockDevice, "Is a block device", "a block device"},
    {kErrorIsSocket, "Is a socket", "a socket"},
    {kErrorIsOtherKind, "Is a special file", "a special file"},
    {EISDIR, "Is a directory", "a directory"},
};

const KindText* kindOf(int error) {
  for (const KindText& kind : kKinds) {
    if (kind.error == error) return &kind;
  }
  return nullptr;
}

}  // namespace

std::string_view errorText(int error) {
  if (error == 0) return "unknown error";
  // The numbers of our own start at 0x10001, so 0xFFFF parts them from the system's: 0x10001 gives
  // "Is a FIFO", while ENOENT goes to strerror.
  if (error > 0xFFFF) {
    const KindText* kind = kindOf(error);
    return kind ? kind->text : "unknown error";
  }
  return std::strerror(error);
}

bool isWrongKindError(int error) { return kindOf(error) != nullptr; }

std::string_view wrongKindText(int error) {
  const KindText* kind = kindOf(error);
  return kind ? kind->article : "a special file";
}

}  // namespace heraldo
