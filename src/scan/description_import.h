#pragma once
// Descriptions taken from the files themselves (DizImport): an announce
// scan hands each new file that has no FILES.BBS line to the run's
// DescriptionImport, which
//   - leaves a file changed less than DizSettle minutes ago for a later run
//     (it may still be arriving),
//   - otherwise asks the archive text source for the file's description
//     (FILE_ID.DIZ, DESC.SDI), and
//   - counts every file that still waits for a description, by area, for
//     the run's closing line.
// A file is tried once per run, however many groups take its area.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/area_record.h"
#include "platform/clock.h"
#include "platform/dir_search.h"

namespace heraldo {

// What a file gave as its description.
struct ArchiveText {
  enum class Outcome {
    Found,   // the cleaned lines, at least one
    None,    // no archive, no description member, or nothing left after cleaning
    Failed,  // the archive could not be read safely: `why` says how
  };
  Outcome outcome = Outcome::None;
  std::vector<std::string> lines;
  std::string why;
};

// Reads the description of the file at a host path.
using ArchiveTextSource = std::function<ArchiveText(const std::string& hostPath)>;

// The source that reads archives in the sandboxed reader and cleans the text.
ArchiveText archiveTextOf(const std::string& hostPath);

class DescriptionImport {
 public:
  DescriptionImport(std::uint16_t settleMinutes, std::function<LocalDateTime()> clock,
                    ArchiveTextSource source = archiveTextOf);

  // The first time a run meets this file: true, and the file is marked as
  // tried. Later passes over the same area leave it alone.
  bool firstTry(const AreaRecord& area, const FoundFile& file);
  // Whether the file has rested DizSettle minutes by the run's clock (its
  // date and time as the directory gives them, against the local time).
  bool settled(const FoundFile& file) const;
  ArchiveText read(const std::string& hostPath) const { return source_(hostPath); }

  // A new file that goes without a description in this run.
  void waits(const AreaRecord& area);
  // A file that could not be read or described: the run ends with status 1.
  void failed() { failed_ = true; }

  std::uint32_t waitingCount() const;
  bool anyFailed() const { return failed_; }
  // "N new files wait for a description: TAG (n), TAG (n).\n", or that
  // none does.
  std::string waitingLine() const;

 private:
  const std::int64_t settleSeconds_;
  std::function<LocalDateTime()> clock_;
  ArchiveTextSource source_;
  std::set<std::pair<std::int16_t, std::string>> tried_;       // area number, name
  std::vector<std::pair<std::string, std::uint32_t>> waiting_;  // tag, count, in order met
  std::map<std::int16_t, std::size_t> waitingIndex_;           // area number -> waiting_
  bool failed_ = false;
};

}  // namespace heraldo
