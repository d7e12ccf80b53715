#pragma once
// Area type 1: a directory of FTS-0001 stored messages, one file N.msg per
// message. There is no lock convention for such areas; what keeps two
// writers from using one number is that a file is only ever created under a
// name nobody has.
//
// Storing a message (at "close message"):
//   1. the whole file (190-byte header, control lines, text, NUL) is
//      written into an unnamed new file in the area directory and made
//      durable;
//   2. the next number is taken: one above the highest message file present
//      (any size, either case), 2 in an area without any;
//   3. the file is linked to N.msg, which fails when the name exists; then
//      the directory is listed again and the next number tried, 10 times
//      at most.
// So N.msg appears complete or not at all: readers never see a message cut
// short, and a writer killed before step 3 leaves no file.
#include <memory>
#include <string>
#include <string_view>

#include "msgbase/base_kind.h"
#include "msgbase/message_base.h"
#include "msgbase/msg_file_header.h"

namespace heraldo {

class MsgArea : public Area {
 public:
  // Opens the directory; with CreateIfNeeded a missing directory is created
  // (its parent must exist).
  static Result<std::unique_ptr<Area>> open(std::string_view name, OpenMode mode,
                                            const AreaOptions& options);

  Result<std::unique_ptr<NewMessage>> openNewMessage() override;

  const std::string& directory() const { return dir_; }
  NewFile::Method fileMethod() const { return method_; }

 private:
  MsgArea(std::string dir, NewFile::Method method) : dir_(std::move(dir)), method_(method) {}
  void release() override {}

  std::string dir_;
  NewFile::Method method_;
};

const BaseKind& msgAreaKind();

// The 190-byte header that stores a message header in a *.MSG file.
MsgFileHeader msgFileHeaderOf(const MessageHeader& header);

// The complete bytes of a message file.
std::string msgFileBytes(const MessageHeader& header, std::string_view control,
                         std::string_view text);

}  // namespace heraldo
