#include "heraldow/heraldow_run.h"

#include <cstdio>
#include <new>
#include <string>

#include "msgbase/message_base.h"
#include "platform/console.h"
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

enum class Stored { Yes, AreaNotOpened, NotWritten };

// With `stored` given, a message whose MSGID its area holds already is
// skipped: it was stored by a delivery that was cut short.
Stored storeMessage(MessageBase& base, const HandoffRecord& record, const std::string& text,
                    StoredMsgids* stored, std::string& why) {
  MessageHeader header = headerRecordOf(record);
  TargetArea target = targetAreaOf(record.areaPath);
  const std::string msgid = stored ? msgidOf(record.control) : std::string();
  if (stored && !target.name.empty()) {
    bool held = false;
    if (!stored->holds(target.name, target.type, msgid, held, why)) return Stored::AreaNotOpened;
    if (held) {
      say("\xFE Announce message already in area " + target.name + "\n");
      return Stored::Yes;
    }
  }
  auto area = base.openArea(target.name, OpenMode::CreateIfNeeded, target.type, &why);
  if (!area) return Stored::AreaNotOpened;
  auto message = area->openNewMessage(&why);
  if (!message) return Stored::NotWritten;
  // The control length counts the string's closing NUL.
  std::string control = record.control + '\0';
  auto total = static_cast<std::uint32_t>(text.size());
  WriteCall head{false, &header, {}, total, control};
  WriteCall body{true, nullptr, text, total, {}};
  if (!message->write(head, &why) || !message->write(body, &why) || !message->close(&why))
    return Stored::NotWritten;
  area->close();
  if (stored) stored->add(target.name, target.type, msgid);
  say("\xFE Written announce message in area " + target.name + "\n");
  return Stored::Yes;
}

}  // namespace

int runWriter(int argc, char** argv) {
  // heraldo starts heraldow with the hand-off file's name, and with
  // --skip-stored before it when the messages may be stored already.
  const bool skipStored = argc == 3 && std::string_view(argv[1]) == "--skip-stored";
  if (argc != 2 && !skipStored) {
    say("This is not a stand-alone program.\n");
    return 1;
  }
  const char* handoffName = argv[argc - 1];
  StoredMsgids storedMsgids;
  MessageBase base(StartRecord{0, 2});
  std::string text;
  try {
    text.reserve(kTextBufferSize);
  } catch (const std::bad_alloc&) {
    say("Not able to allocate 50000 bytes for buffer.\n");
    return 1;
  }
  HandoffReader handoff;
  if (!handoff.open(handoffName)) return 1;
  HandoffRecord record;
  while (handoff.next(record, text)) {
    std::string why;
    switch (storeMessage(base, record, text, skipStored ? &storedMsgids : nullptr, why)) {
      case Stored::Yes:
        break;
      case Stored::AreaNotOpened:
        say("Error opening area for write!\n");
        explain(why);
        return 1;
      case Stored::NotWritten:
        say("Error writing to output area\n");
        explain(why);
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
