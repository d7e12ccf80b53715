#pragma once
// The MSGIDs a message area holds, for a delivery that may repeat one cut
// short before: a message whose MSGID its area holds already was stored
// then and is not stored again.
//
// Only the MSGIDs the run is about to store are looked for, and an area is
// read one message at a time, so memory grows with the hand-off file's
// messages, never with the areas (a base of 100,000 messages is read through
// in the space of one).
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "config/errors.h"
#include "msgbase/message_base.h"

namespace heraldo {

// The MSGID value of control information ("^AMSGID: 2:244/1234 0123abcd"),
// without the keyword and surrounding blanks; empty when there is none.
std::string msgidOf(std::string_view control);

class StoredMsgids {
 public:
  // A MSGID the run is about to store in the area; holds() answers only for
  // these.
  void expect(const std::string& area, AreaType type, const std::string& msgid);
  // Whether the area holds a message with this (expected) MSGID. The area is
  // read once, at its first question; an area that is not there yet holds
  // none.
  Result<bool> holds(const std::string& area, AreaType type, const std::string& msgid);
  // A message just stored in the area.
  void add(const std::string& area, AreaType type, const std::string& msgid);

 private:
  struct AreaMsgids {
    std::set<std::string> expected;
    std::set<std::string> found;  // the expected ones the area holds
    bool read = false;
  };
  using Key = std::pair<std::string, AreaType>;
  std::map<Key, AreaMsgids> areas_;
};

}  // namespace heraldo
