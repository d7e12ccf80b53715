#pragma once
// heraldow's message-base layer: the seven operations it stores a message
// with (start, open area, open a new message, write, close message, close
// area, stop), writing *.MSG directories, Squish and JAM bases that board
// software reads and keeps extending.
//
// Use:   MessageBase base(StartRecord{});
//        auto area = base.openArea(name, OpenMode::CreateIfNeeded, type, &why);
//        auto msg = area->openNewMessage(&why);
//        msg->write({.append = false, .header = &h, .totalLength = T, .control = c}, &why);
//        msg->write({.append = true, .text = text, .totalLength = T}, &why);
//        msg->close(&why);  area->close();  base.stop();
//
// A message reaches the area only at close(): a writer stopped at any moment
// before leaves the area as it was, and one stopped inside close() leaves it
// valid, with every earlier message intact (see the area types).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "msgbase/pending_message.h"
#include "platform/new_file.h"

namespace heraldo {

enum class AreaType : std::uint16_t {
  Msg = 1,     // a directory of N.msg files
  Squish = 2,  // name.sqd + name.sqi
  Jam = 8,     // name.jhr + name.jdt + name.jdx + name.jlr
};

enum class OpenMode {
  Existing,        // open an area that exists
  CreateIfNeeded,  // open it, or create it empty when it does not exist
};

// The start record's two meaningful words. The default zone once decided
// which *.MSG messages got zone lines; no such lines are written now.
struct StartRecord {
  std::uint16_t version = 0;
  std::uint16_t defaultZone = 2;
};

// Tuning that only tests change.
struct AreaOptions {
  // How long "open message" waits for another program's lock on a Squish base.
  std::chrono::milliseconds lockPatience{5000};
  // The same for a JAM base, whose writers wait longer by convention.
  std::chrono::milliseconds jamLockPatience{10000};
  // How a new N.msg comes to its name.
  NewFile::Method msgFileMethod = NewFile::Method::Automatic;
};

class NewMessage {
 public:
  virtual ~NewMessage() = default;  // a message never closed leaves no trace
  NewMessage(const NewMessage&) = delete;
  NewMessage& operator=(const NewMessage&) = delete;

  // Gathers header, control information and text (see WriteCall).
  bool write(const WriteCall& call, std::string* why) { return pending_.apply(call, why); }
  // Stores the message. False, with the reason, when it could not be
  // stored. A message without any write stores nothing and succeeds.
  virtual bool close(std::string* why) = 0;

 protected:
  NewMessage() = default;
  PendingMessage pending_;
};

class Area {
 public:
  virtual ~Area();
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;

  // A new, empty message to be added after the area's last one. Null, with
  // the reason, when none can be made. REQUIRES: the area stays open until
  // the message is closed or destroyed.
  virtual std::unique_ptr<NewMessage> openNewMessage(std::string* why) = 0;
  // Releases the area (and any lock). Idempotent.
  void close();

 protected:
  Area() = default;
  virtual void release() = 0;

 private:
  friend class MessageBase;
  std::shared_ptr<int> openCount_;
  bool closed_ = false;
};

class MessageBase {
 public:
  explicit MessageBase(const StartRecord& start) : start_(start) {}

  // Null, with the reason, when the area cannot be opened: it is missing (or
  // cannot be created), it is not an area of that type, or it is damaged. A
  // damaged area is never re-created or changed.
  std::unique_ptr<Area> openArea(std::string_view name, OpenMode mode, AreaType type,
                                 std::string* why, const AreaOptions& options = {});
  // 0 when every area opened through this object has been closed, else -1.
  int stop() const { return *openCount_ == 0 ? 0 : -1; }

  const StartRecord& startRecord() const { return start_; }

 private:
  StartRecord start_;
  std::shared_ptr<int> openCount_ = std::make_shared<int>(0);
};

}  // namespace heraldo
