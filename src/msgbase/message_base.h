#pragma once
// heraldow's message-base layer: the operations it stores a message with
// (open area, open a new message, write, close message, close area, stop),
// writing *.MSG directories, Squish and JAM bases that board software reads
// and keeps extending. Each kind of base is a BaseKind (base_kind.h).
//
// Use:   MessageBase base;
//        Result<std::unique_ptr<Area>> area = base.openArea(name, OpenMode::CreateIfNeeded, type);
//        Result<std::unique_ptr<NewMessage>> msg = (*area)->openNewMessage();
//        (*msg)->write({.append = false, .header = &h, .totalLength = T, .control = c});
//        (*msg)->write({.append = true, .text = text, .totalLength = T});
//        (*msg)->close();  (*area)->close();  base.stop();
//
// Every failure is a Status whose text is the reason (failure.h).
//
// A message reaches the area only at close(): a writer stopped at any moment
// before leaves the area as it was, and one stopped inside close() leaves it
// valid, with every earlier message intact (see the area types).
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "config/errors.h"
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
  Status write(const WriteCall& call) { return pending_.apply(call); }
  // Stores the message. A message without any write stores nothing and
  // succeeds.
  virtual Status close() = 0;

 protected:
  NewMessage() = default;
  PendingMessage pending_;
};

class Area {
 public:
  virtual ~Area();
  Area(const Area&) = delete;
  Area& operator=(const Area&) = delete;

  // A new, empty message to be added after the area's last one.
  // REQUIRES: the area stays open until the message is closed or destroyed.
  virtual Result<std::unique_ptr<NewMessage>> openNewMessage() = 0;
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
  // Fails when the area cannot be opened: it is missing (or cannot be
  // created), it is not an area of that type, or it is damaged. A damaged
  // area is never re-created or changed.
  Result<std::unique_ptr<Area>> openArea(std::string_view name, OpenMode mode, AreaType type,
                                         const AreaOptions& options = {});
  // 0 when every area opened through this object has been closed, else -1.
  int stop() const { return *openCount_ == 0 ? 0 : -1; }

 private:
  std::shared_ptr<int> openCount_ = std::make_shared<int>(0);
};

}  // namespace heraldo
