#pragma once
// Area type 2: a Squish base. Every change happens under the lock on the
// first byte of name.sqd, held from "open message" to "close message"; the
// message itself is appended at "close message" in the order that
// squish_append.h sets out. The free chain is never used: new frames always
// go at end_frame, and no existing frame, index record or free frame is
// changed apart from the previous last frame's next_frame link.
#include <memory>
#include <string>
#include <string_view>

#include "msgbase/message_base.h"
#include "msgbase/squish_base_header.h"
#include "msgbase/squish_names.h"
#include "platform/shared_file.h"

namespace heraldo {

class SquishArea : public Area {
 public:
  // Opens the base. With CreateIfNeeded a new empty base is created when
  // neither file exists; when just one exists, the missing one is added only
  // if the other holds no message (a creation cut short), else the base is
  // refused. A base that fails its checks is refused and left as it is.
  static std::unique_ptr<SquishArea> open(std::string_view name, OpenMode mode,
                                          const AreaOptions& options, std::string* why);

  std::unique_ptr<NewMessage> openNewMessage(std::string* why) override;

 private:
  friend class SquishMessage;
  SquishArea(std::string name, SquishFileNames files, const AreaOptions& options)
      : name_(std::move(name)), files_(std::move(files)), options_(options) {}
  void release() override;

  // Reads the base header and checks it against both files.
  bool readCheckedHeader(SquishBaseHeader& header, std::string* why);
  // Checks what an append relies on and touches (squish_tail.h).
  bool checkTail(const SquishBaseHeader& header, std::string* why);

  std::string name_;
  SquishFileNames files_;
  AreaOptions options_;
  SharedFile data_;
  SharedFile index_;
};

}  // namespace heraldo
