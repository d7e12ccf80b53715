#pragma once
// The kinds of message base (*.MSG directory, Squish, JAM): how each opens
// an area for appending, reads one back and names itself. Which kind an area
// is comes from its path (areaPathOf) or is given by its AreaType; a new
// kind is one more AreaType, one more entry in baseKindOf and its own files.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/errors.h"
#include "msgbase/area_reader.h"
#include "msgbase/message_base.h"

namespace heraldo {

// How much of an area's files is there to read.
enum class Presence {
  Absent,    // nothing
  Partial,   // some file, but not the one reading starts from
  Readable,  // the file reading starts from (whether the rest is sound or not)
};

class BaseKind {
 public:
  virtual ~BaseKind() = default;

  // The kind's name for people: "*.MSG", "Squish", "JAM".
  virtual std::string_view label() const = 0;
  // Whether the area path names the stem of the area's files (so that it
  // cannot end in a separator) rather than a directory.
  virtual bool namedByStem() const = 0;

  // Opens the area for appending; with CreateIfNeeded a missing one is
  // created empty. See the kind's area type for what is checked.
  virtual Result<std::unique_ptr<Area>> open(std::string_view name, OpenMode mode,
                                             const AreaOptions& options) const = 0;
  virtual Presence presence(std::string_view name) const = 0;
  // Every message of the area, in number order (area_reader.h).
  virtual Result<std::vector<StoredMessage>> read(std::string_view name) const = 0;
  // Every message of the area, one at a time, in no promised order
  // (area_reader.h): memory stays that of one message.
  virtual Status visit(std::string_view name, const MessageVisitor& visitor) const = 0;
};

const BaseKind& baseKindOf(AreaType type);

// An area path as HERALDO.CFG and the hand-off file give it: one that starts
// with '$' names a Squish base, one that starts with '!' a JAM base (the
// rest of the path, a stem); any other path a *.MSG directory.
struct AreaPath {
  std::string name;  // without the leading '$' or '!'
  AreaType type;
  bool prefixed;  // the kind was named by a leading '$' or '!'
};

AreaPath areaPathOf(std::string_view path);

}  // namespace heraldo
