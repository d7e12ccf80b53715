#include "heraldow/heraldow_run.h"

#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "msgbase/base_kind.h"
#include "msgbase/message_base.h"
#include "platform/console.h"
#include "platform/system_error.h"
#include "heraldow/handoff_reader.h"
#include "heraldow/message_from_record.h"
#include "heraldow/stored_msgids.h"

namespace heraldo {
namespace {

constexpr std::size_t kTextBufferSize = 50000;

void say(std::string_view line) { printToConsole(line); }

// The reason behind a failure line, for the sysop; standard output keeps
// exactly the fixed lines.
void explain(const std::string& why) {
  if (why.empty()) return;
  std::fflush(stdout);
  std::fprintf(stderr, "heraldow: %s\n", why.c_str());
}

// A message that could not be stored: the fixed line that tells which step
// failed, and the reason behind it.
struct NotStored {
  std::string_view line;
  Status reason;
};

NotStored areaNotOpened(Status reason) {
  return {"Error opening area for write!\n", std::move(reason)};
}
NotStored notWritten(Status reason) { return {"Error writing to output area\n", std::move(reason)}; }

// Stores one message; nothing when it is stored. With `stored` given, a
// message whose MSGID its area holds already is skipped: it was stored by a
// delivery that was cut short. The area is opened first all the same: the
// opening repairs what a writer killed in that delivery left (a count one
// short, a base with only some of its files) before the area is read.
std::optional<NotStored> storeMessage(MessageBase& base, const HandoffRecord& record,
                                      const std::string& text, StoredMsgids* stored) {
  MessageHeader header = headerRecordOf(record);
  AreaPath target = areaPathOf(record.areaPath);
  Result<std::unique_ptr<Area>> area =
      base.openArea(target.name, OpenMode::CreateIfNeeded, target.type);
  if (!area) return areaNotOpened(area.status());
  const std::string msgid = stored ? msgidOf(record.control) : std::string();
  if (stored) {
    Result<bool> held = stored->holds(target.name, target.type, msgid);
    if (!held) return areaNotOpened(held.status());
    if (*held) {
      (*area)->close();
      say("\xFE Announce message already in area " + target.name + "\n");
      return std::nullopt;
    }
  }
  Result<std::unique_ptr<NewMessage>> message = (*area)->openNewMessage();
  if (!message) return notWritten(message.status());
  // The control length counts the string's closing NUL.
  std::string control = record.control + '\0';
  auto total = static_cast<std::uint32_t>(text.size());
  WriteCall head{false, &header, {}, total, control};
  WriteCall body{true, nullptr, text, total, {}};
  Status written = (*message)->write(head);
  if (written) written = (*message)->write(body);
  if (written) written = (*message)->close();
  if (!written) return notWritten(std::move(written));
  (*area)->close();
  if (stored) stored->add(target.name, target.type, msgid);
  say("\xFE Written announce message in area " + target.name + "\n");
  return std::nullopt;
}

// The MSGIDs the hand-off file is to store, area by area: all that a
// repeated delivery looks for. False when the file cannot be read.
bool expectMsgids(HandoffReader& handoff, StoredMsgids& stored) {
  HandoffRecord record;
  std::string text;
  while (handoff.next(record, text)) {
    AreaPath target = areaPathOf(record.areaPath);
    stored.expect(target.name, target.type, msgidOf(record.control));
  }
  return !handoff.failed();
}

}  // namespace

int runWriter(int argc, char** argv) {
  // Its lines go among heraldo's, in the same character set.
  useParentsConsoleCharset();
  // heraldo starts heraldow with the hand-off file's name, and with
  // --skip-stored before it when the messages may be stored already.
  const bool skipStored = argc == 3 && std::string_view(argv[1]) == "--skip-stored";
  if (argc != 2 && !skipStored) {
    say("This is not a stand-alone program.\n");
    return 1;
  }
  const char* handoffName = argv[argc - 1];
  StoredMsgids storedMsgids;
  MessageBase base;
  std::string text;
  try {
    text.reserve(kTextBufferSize);
  } catch (const std::bad_alloc&) {
    say("Not able to allocate 50000 bytes for buffer.\n");
    return 1;
  }
  if (skipStored) {
    HandoffReader firstPass;
    if (!firstPass.open(handoffName)) return 1;
    if (!expectMsgids(firstPass, storedMsgids)) {
      explain("cannot read the hand-off file " + std::string(handoffName));
      return 1;
    }
  }
  HandoffReader handoff;
  if (!handoff.open(handoffName)) {
    explain("cannot read the hand-off file " + std::string(handoffName) + ": " +
            std::string(errorText(handoff.error())));
    return 1;
  }
  HandoffRecord record;
  while (handoff.next(record, text)) {
    if (std::optional<NotStored> failed =
            storeMessage(base, record, text, skipStored ? &storedMsgids : nullptr)) {
      say(failed->line);
      explain(failed->reason.message());
      return 1;
    }
  }
  // A read error is no end of the file: heraldo must keep the file, as the
  // messages after the error were never stored.
  if (handoff.failed()) {
    explain("cannot read the hand-off file " + std::string(handoffName));
    return 1;
  }
  return base.stop();
}

}  // namespace heraldo
