/*
 * Compares the settings with what is on the disk and gathers a line of text for each mismatch
 * instead of stopping at the first. The order is reader warnings, announcement targets beyond the
 * defined areas, files and directories, then the area definitions. The walk over the areas asks
 * groupAdmits, as the processing runs do, and so fills the group overviews and finds areas and
 * groups that match nothing. A failure of the area definitions ends the check with that status,
 * and the problems gathered so far are not returned.
 */
#include "areas/setting_checks.h"

#include <string_view>

#include "areas/area_selection.h"
#include "areas/area_source.h"
#include "config/lost_targets.h"
#include "formats/area_directory.h"
#include "platform/entry_kind.h"
#include "platform/host_path.h"
#include "platform/regular_file_reader.h"

namespace heraldo {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string levels(const GroupConfig& group) {
  return std::to_string(group.minlevel) + "-" + std::to_string(group.maxlevel);
}

// Slots 1 and 3 with the rest unused give "1 3"; a group with no used slot gives "none".
std::string groupNumbers(const GroupConfig& group) {
  std::string text;
  for (std::int16_t n : group.group)
    if (n != unusedSlot) text += (text.empty() ? "" : " ") + std::to_string(n);
  return text.empty() ? "none" : text;
}

// A board path in the host's form, without a trailing separator.
std::string shown(const std::string& path) {
  // The size test keeps the root: "/bbs/files//" becomes "/bbs/files", but "/" stays as it is.
  std::string host = hostPath(path);
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  return host;
}

// Asks about the same separator-free form that the messages show.
EntryKind kindOf(const std::string& path) { return entryKind(shown(path)); }

// Whether a readable file holds the byte 0x1A (Ctrl-Z), where readers of
// the board's text files stop.
bool holdsEndMark(const std::string& path) {
  RegularFileReader file;
  // A file that cannot be opened counts as one without the mark.
  if (!file.open(path)) return false;
  char block[65536];
  // The mark is a single byte, so it cannot be split between two blocks. A count of zero or less
  // ends the search.
  for (std::ptrdiff_t got; (got = file.read(block, sizeof block)) > 0;)
    if (std::string_view(block, static_cast<std::size_t>(got)).find('\x1A') != std::string_view::npos) return true;
  return false;
}

// Keeps a reference to the settings, which must outlive it, and builds the result in checks_.
// run() moves that result out, so one Checker serves one run.
class Checker {
 public:
  explicit Checker(const Settings& settings) : settings_(settings) {}

  void problem(std::string text) { checks_.problems.push_back(std::move(text)); }

  // An empty path means the setting is not given and is no problem. A missing entry and one of
  // another kind get different wording, so the reader knows whether to create or to replace it.
  void directory(const std::string& what, const std::string& path) {
    if (path.empty()) return;
    const EntryKind kind = kindOf(path);
    if (kind == EntryKind::Directory) return;
    problem(what + " " + shown(path) + (kind == EntryKind::Missing ? " does not exist."
                                                            : " is " + std::string(entryKindText(kind)) +
                                                                  ", not a directory."));
  }

  void textFile(const std::string& what, const std::string& path) {
    if (path.empty()) return;
    const EntryKind kind = kindOf(path);
    if (kind == EntryKind::Regular) return;
    problem(what + " " + shown(path) + (kind == EntryKind::Missing ? " does not exist."
                                                            : " is " + std::string(entryKindText(kind)) +
                                                                  ", not a regular file."));
  }

  // A file the run writes: its directory must be there.
  void writtenFile(const std::string& what, const std::string& path) {
    if (path.empty()) return;
    const std::string host = hostPath(path);
    const std::string dir = hostDirectoryOf(host);
    const EntryKind kind = entryKind(dir);
    if (kind == EntryKind::Directory) return;
    problem(what + " " + shown(path) + ": its directory " + dir +
            (kind == EntryKind::Missing ? " does not exist." : " is no directory."));
  }

  // A message area's base: a *.MSG directory (made by the first message
  // when only it is missing), or the base files of a Squish ('$') or JAM
  // ('!') area; the directory that holds them must be there.
  void messageArea(int number, const std::string& path) {
    const std::string what = "Message area " + std::to_string(number);
    // The marker is no part of the path: "$MSG\NEWS" is checked as "MSG\NEWS". A missing *.MSG
    // directory is passed on without its trailing separator, so that the directory above it is
    // looked for and not the missing one itself.
    if (path[0] == '$' || path[0] == '!') writtenFile(what, path.substr(1));
    else if (kindOf(path) == EntryKind::Missing) writtenFile(what, shown(path));
    else directory(what, path);
  }

  void files() {
    const Config& c = settings_.config;
    directory("FilebaseDir", c.filebasedir);
    // Message areas count from 1 and the array from 0, so area 1 is areas[0].
    for (int n = 1; n <= definedMessageAreas(settings_); ++n)
      messageArea(n, settings_.areas[static_cast<std::size_t>(n - 1)].path);
    textFile("AllListHeader", c.alllistheader);
    textFile("AllListFooter", c.alllistfooter);
    textFile("NewListHeader", c.newlistheader);
    textFile("NewListFooter", c.newlistfooter);
    writtenFile("AllListName", c.alllistname);
    writtenFile("NewListName", c.newlistname);
    writtenFile("HtmlListName", c.htmllistname);
    writtenFile("JsonListName", c.jsonlistname);
    writtenFile("FeedName", c.feedname);
    writtenFile("ResultFile", c.resultfile);
    for (int g = 0; g < settings_.groupCount; ++g) {
      const GroupConfig& group = settings_.groups[static_cast<std::size_t>(g)];
      const std::string of = " of group " + quoted(group.subject);
      textFile("Header" + of, group.header);
      textFile("Footer" + of, group.footer);
      writtenFile("GroupListName" + of, group.grouplistname);
    }
  }

  // Works in three steps: an overview for each group, then each area against each group, then the
  // groups that were left without an area. The overviews must come first, because the walk adds
  // area names to them by group index.
  Status areas() {
    const Config& c = settings_.config;
    auto source = openAreaSource(c);
    if (!source) return source.status();
    // Shares its index with settings_.groups and checks_.groups.
    std::vector<bool> groupTakesOne(static_cast<std::size_t>(settings_.groupCount), false);
    for (int g = 0; g < settings_.groupCount; ++g) {
      const GroupConfig& group = settings_.groups[static_cast<std::size_t>(g)];
      GroupOverview overview;
      overview.subject = group.subject;
      overview.announces = group.announce;
      overview.lists = group.list;
      for (int n : targetAreaNumbers(settings_, group))
        overview.messageAreas.push_back(std::to_string(n) + " " + settings_.areas[static_cast<std::size_t>(n - 1)].path);
      checks_.groups.push_back(std::move(overview));
    }
    for (;;) {
      // Two layers to test: a failed result is an error in the definitions, while a good result
      // holding no area is the end.
      AreaSource::Next next = (*source)->next();
      if (!next) return next.status();
      if (!next->has_value()) break;
      // Refers into next, so it is valid for this turn of the loop only; what must last is copied
      // into name.
      const AreaRecord& area = **next;
      const std::string name = area.tag + " (area " + std::to_string(area.areaNumber) + ")";
      bool taken = false;
      for (int g = 0; g < settings_.groupCount; ++g) {
        // The loop goes on after a match, since several groups may take the same area and each
        // overview must show it.
        if (!groupAdmits(settings_.groups[static_cast<std::size_t>(g)], area)) continue;
        taken = true;
        groupTakesOne[static_cast<std::size_t>(g)] = true;
        checks_.groups[static_cast<std::size_t>(g)].areas.push_back(name);
      }
      if (taken) {
        // FILES.BBS matters here only where an announce run would append to it.
        if (c.dizImport && announced(area)) describedFilesList(area, name);
        continue;
      }
      // In Maximus mode group 0 means that the access gave no letter, so the message points there
      // instead of showing numbers.
      if (c.maximusMode && area.groupNumber == 0)
        problem("Area " + name + " has no group letter in its access (as in Normal/A): no group takes it.");
      else
        problem("Area " + area.tag + " (area " + std::to_string(area.areaNumber) + ", group " +
                std::to_string(area.groupNumber) + ", level " + std::to_string(area.accessLevel) +
                ") is taken by no group.");
    }
    for (int g = 0; g < settings_.groupCount; ++g) {
      if (groupTakesOne[static_cast<std::size_t>(g)]) continue;
      const GroupConfig& group = settings_.groups[static_cast<std::size_t>(g)];
      problem("Group " + quoted(group.subject) + " (Group " + groupNumbers(group) + ", levels " + levels(group) +
              ") takes no area.");
    }
    return Status::ok();
  }

  // Whether an announce run scans the area: a group that announces takes
  // it, and it is no CD-ROM area.
  bool announced(const AreaRecord& area) const {
    // The medium is tested first because it rules the area out whatever the groups say.
    if (!takesPartByMedium(area, RunMode::Announce, settings_.config)) return false;
    for (int g = 0; g < settings_.groupCount; ++g) {
      const GroupConfig& group = settings_.groups[static_cast<std::size_t>(g)];
      if (group.announce && groupAdmits(group, area)) return true;
    }
    return false;
  }

  // With DizImport, announce appends descriptions to the area's FILES.BBS
  // (creating it when missing): it must be a regular file, or be possible
  // to create, and no end mark may hide what is appended.
  void describedFilesList(const AreaRecord& area, const std::string& name) {
    const std::string path = areaFilesList(area, settings_.config.loradir);
    const std::string what = "DizImport: FILES.BBS of area " + name;
    const EntryKind kind = kindOf(path);
    // A missing list needs only a directory to be created in. Another kind goes to textFile, which
    // words the problem, and only a regular file is searched for the mark.
    if (kind == EntryKind::Missing) writtenFile(what, path);
    else if (kind != EntryKind::Regular) textFile(what, path);
    else if (holdsEndMark(path))
      problem(what + " " + shown(path) +
              " holds an end-of-file mark (Ctrl-Z): descriptions appended after it would not be read.");
  }

  Result<SettingChecks> run() {
    for (const std::string& warning : settings_.readerWarnings) problem(warning);
    for (const Status& lost : targetsBeyondAreas(settings_)) {
      // Status messages end with a line end, but a problem is kept without one.
      std::string text = lost.message();
      while (!text.empty() && text.back() == '\n') text.pop_back();
      problem(text);
    }
    files();
    // Reached after the other checks, yet a failure here returns the status alone.
    if (Status status = areas(); !status) return status;
    // checks_ is a member, so without std::move it would be copied.
    return std::move(checks_);
  }

 private:
  const Settings& settings_;
  SettingChecks checks_;
};

}  // namespace

Result<SettingChecks> checkSettings(const Settings& settings) { return Checker(settings).run(); }

}  // namespace heraldo
