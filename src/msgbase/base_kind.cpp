/*
 * Maps an area path to its type and name, and a type to the object that handles such bases.
 */
#include "msgbase/base_kind.h"

#include "msgbase/jam_area.h"
#include "msgbase/msg_area.h"
#include "msgbase/squish_area.h"

namespace heraldo {

const BaseKind& baseKindOf(AreaType type) {
  switch (type) {
    case AreaType::Squish: return squishBaseKind();
    case AreaType::Jam: return jamBaseKind();
    case AreaType::Msg: break;
  }
  // Msg breaks out to here, so a value outside the enumeration also gets a kind.
  return msgAreaKind();
}

AreaPath areaPathOf(std::string_view path) {
  // The empty check must come first, since front() needs a character.
  if (!path.empty() && path.front() == '$')
    return AreaPath{std::string(path.substr(1)), AreaType::Squish, true};
  if (!path.empty() && path.front() == '!')
    return AreaPath{std::string(path.substr(1)), AreaType::Jam, true};
  return AreaPath{std::string(path), AreaType::Msg, false};
}

}  // namespace heraldo
