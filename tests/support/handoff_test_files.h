#pragma once
// Hand-made hand-off files for the end-to-end tests of heraldow.
#include <string>
#include <vector>

#include "formats/handoff_record.h"
#include "test_support.h"

namespace heraldo::test {

// The worked example: Joe Sysop to All, "New files", 2:244/1234,
// 7 March 1995 14:05:09, MSGID and PID control lines.
inline HandoffRecord exampleRecord(const std::string& areaPath,
                                   const std::string& subject = "New files") {
  HandoffRecord r;
  r.sender = "Joe Sysop";
  r.addressee = "All";
  r.subject = subject;
  r.control = "\x01MSGID: 2:244/1234 0123abcd\x01PID: Heraldo/2 v0.28b";
  r.dateText = "07 Mar 95  14:05:09";
  r.zone = 2;
  r.net = 244;
  r.node = 1234;
  r.day = 7;
  r.month = 3;
  r.year = 15;
  r.second = 9;
  r.minute = 5;
  r.hour = 14;
  r.areaPath = areaPath;
  return r;
}

// One message of a hand-off file: record, text, and (unless left out) NUL.
inline std::string handoffMessage(const HandoffRecord& record, const std::string& text,
                                  bool closingNul = true) {
  HandoffBytes bytes = encodeHandoffRecord(record);
  std::string message(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  message += text;
  if (closingNul) message += '\0';
  return message;
}

inline std::string writtenLine(const std::string& area) {
  return "\xFE Written announce message in area " + area + "\n";
}

// heraldow run in `dir` on `handoff`, written there as handoff.tmp, with
// `options` before the file's name.
inline RunResult runHeraldowOn(const TempDir& dir, const std::string& handoff,
                               const std::vector<std::string>& options = {},
                               int timeoutSeconds = RunOptions{}.timeoutSeconds) {
  writeFile(dir / "handoff.tmp", handoff);
  RunOptions run;
  run.cwd = dir.path();
  run.timeoutSeconds = timeoutSeconds;
  std::vector<std::string> args = options;
  args.push_back("handoff.tmp");
  return runProgram(heraldowExe(), args, run);
}

}  // namespace heraldo::test
