#pragma once
// The check made under the lock before every append to a JAM base: what the
// append relies on and what a reader would trip over in the messages next to
// it, at a cost that does not grow with the base. It covers the base header
// against the three file sizes, the first and the last index record (each
// empty, or pointing at a whole message: its 76 bytes, its subfields inside
// SubfieldLen and the header file, its text inside the text file), and an
// index that ends inside a record.
//
// Damage between the first and the last record is not judged here (the
// append neither reads nor changes it); the reader, and so msgdump, finds it.
#include <cstdint>
#include <string>

#include "msgbase/jam_append.h"
#include "platform/shared_file.h"

namespace heraldo {

// A JAM base's three files, open, with their sizes as read under the lock.
struct JamFiles {
  SharedFile& headers;
  SharedFile& texts;
  SharedFile& index;
  const JamBaseState& state;
};

// Empty when an append to this base is safe, as far as the records named
// above tell; else what is wrong.
std::string jamTailDamage(const JamFiles& files);

// Why the message whose header lies at `offset` is not whole; empty when it
// is.
std::string jamMessageDamage(const JamFiles& files, std::uint32_t offset);

// The messages of the base that are not deleted: the index records that
// point at a message header without the Deleted attribute. Reads every
// record, so it is asked only when the count in the base header disagrees
// with the index. A record whose header cannot be read is not counted.
std::uint64_t jamActiveMessages(const JamFiles& files);

}  // namespace heraldo
