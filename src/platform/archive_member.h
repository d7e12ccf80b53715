#pragma once
// The description member of an archive: FILE_ID.DIZ, or else DESC.SDI, at
// the archive's top level, decompressed into memory and nothing else.
//
// This decodes outside input with a large decompression library: it runs in
// the sandboxed child of archive_description.h (the program calls it there
// only), or in a fuzz target. It opens no file and writes none.
#include <cstddef>
#include <string>

namespace heraldo {

enum class MemberOutcome {
  Found,       // `text` holds the member's bytes
  NoMember,    // an archive without a description member
  NotArchive,  // no archive format knows the bytes
  Failed,      // `why` says what went wrong
};

struct MemberResult {
  MemberOutcome outcome = MemberOutcome::NoMember;
  std::string text;
  std::string why;
};

// Loads, in the calling process, what the library later takes from the file
// system when it converts member names (the C library's table of character
// set converters), so that a child forked afterwards needs no file for it.
// Call before forking the child that reads; once per process is enough.
void prepareDescriptionReading();

// Which name a member must have: FILE_ID.DIZ or DESC.SDI without regard to
// case, with nothing before it but an optional "./" (no directory, no "..",
// no leading "/"). Returns 1 for FILE_ID.DIZ, 2 for DESC.SDI, 0 otherwise.
int descriptionMemberRank(const char* pathname);

// Reads the archive at the descriptor's current position (read(2) and
// lseek(2) only). A member larger than `cap` bytes is no description: it is
// Failed ("longer than ..."), and no more than cap + 1 of its bytes are
// decompressed. An encrypted member is Failed too. FILE_ID.DIZ wins over
// DESC.SDI wherever each stands in the archive.
MemberResult readDescriptionMember(int fd, std::size_t cap);

// The same over an archive held in memory.
MemberResult readDescriptionMember(const void* data, std::size_t size, std::size_t cap);

}  // namespace heraldo
