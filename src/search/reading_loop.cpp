#include "search/reading_loop.h"

#include <string>

#include "config/version.h"
#include "formats/section_layout.h"
#include "search/entry_history.h"
#include "search/line_match.h"
#include "search/occurrence_scan.h"
#include "search/pager.h"

namespace heraldo {
namespace {

// The rule the search shows under an area's text (its own, not the list's).
constexpr std::size_t kAreaRuleWidth = 78;

// Box lines of the reports and empty lines are never hits.
bool beginsPrintable(std::string_view line) {
  return !line.empty() && line[0] >= ' ' && line[0] <= '~';
}

class ListSearch {
 public:
  ListSearch(const SearchRequest& request, const SearchOutput& output)
      : request_(request),
        output_(output),
        matcher_(request),
        scan_(matcher_.finder()),
        pager_(output.print, output.readKey) {}

  SearchSummary run(ListLineReader& list);

 private:
  bool readAreaHeader(ListLineReader& list, std::string_view& line);
  bool isHit(const ListLineReader& list, std::string_view line);
  bool showContinuation(std::string_view line);
  bool showHit();
  bool showAreaHeader();
  bool showLine(std::string_view line);
  void writeClosing();

  const SearchRequest& request_;
  const SearchOutput& output_;
  LineMatcher matcher_;
  OccurrenceScan scan_;
  Pager pager_;
  EntryHistory history_;
  std::string areaText_;
  bool inArea_ = false;       // an area header has been read
  bool areaShown_ = false;    // the current area's header has been shown
  bool continuing_ = false;   // showing the lines of a hit entry that follow the hit
  std::uint32_t hits_ = 0;
};

SearchSummary ListSearch::run(ListLineReader& list) {
  list.beforeMoving([this] { history_.keepCopies(); });
  std::string_view line;
  while (list.next(line)) {
    if (isIndentedAreaLine(line) && !readAreaHeader(list, line)) break;
    if (!inArea_) continue;  // the header file's copy at the top of the list
    history_.push(line);
    if (continuing_) {
      if (continuesListEntry(line)) {
        if (!showContinuation(line)) return {SearchEnd::Quit, hits_};
        continue;
      }
      continuing_ = false;
    }
    if (beginsPrintable(line) && isHit(list, line) && !showHit()) return {SearchEnd::Quit, hits_};
  }
  writeClosing();
  return {SearchEnd::Finished, hits_};
}

// Takes the area text from the header line, drops the rule and empty lines
// after it and reads the area's first line into `line`. False at the end of
// the list.
bool ListSearch::readAreaHeader(ListLineReader& list, std::string_view& line) {
  areaText_.assign(areaLineText(line));
  std::string_view dropped;
  list.next(dropped);
  list.next(dropped);
  if (!list.next(line)) return false;
  history_.clear();
  areaShown_ = false;
  inArea_ = true;
  return true;
}

// The occurrence is looked for in the bytes ahead, found once for all the
// lines before it.
bool ListSearch::isHit(const ListLineReader& list, std::string_view line) {
  return matcher_.judges(line, scan_.firstIn(line, list.readFrom(line), list.generation()));
}

bool ListSearch::showContinuation(std::string_view line) {
  output_.writeResult(line);
  output_.writeResult("\n");
  return showLine(line);
}

bool ListSearch::showHit() {
  ++hits_;
  if (hits_ == 1) {
    output_.writeResult("Heraldo found the following file(s) searching for ");
    output_.writeResult(request_.text);
    output_.writeResult(":\n");
  }
  if (!areaShown_ && !showAreaHeader()) return false;
  const std::size_t newest = history_.size() - 1;
  for (std::size_t i = newest - history_.entryLinesBeforeCurrent(); i <= newest; ++i) {
    const std::string_view entryLine = history_.line(i);
    output_.writeResult(entryLine);
    output_.writeResult("\n");
    if (!showLine(entryLine)) return false;
  }
  continuing_ = true;
  return true;
}

bool ListSearch::showAreaHeader() {
  areaShown_ = true;
  const std::string rule(kAreaRuleWidth, '=');
  output_.writeResult("\n");
  output_.writeResult(areaText_);
  output_.writeResult("\n");
  output_.writeResult(rule);
  output_.writeResult("\n");
  return showLine("") && showLine(areaText_) && showLine(rule);
}

// One counted console line; false when the user quit at the pager.
bool ListSearch::showLine(std::string_view line) {
  output_.print(line);
  output_.print("\n");
  return pager_.lineShown();
}

void ListSearch::writeClosing() {
  if (hits_ == 0) {
    output_.print("\n\nNo files found.\n");
    return;
  }
  std::string closing = "\n\n" + std::to_string(hits_) + " File";
  if (hits_ > 1) closing += "s";
  closing += " found by Heraldo/2 v";
  closing += kVersion;
  closing += "\n";
  output_.writeResult(closing);
  output_.print(closing);
}

}  // namespace

SearchSummary searchAllFilesList(ListLineReader& list, const SearchRequest& request,
                                 const SearchOutput& output) {
  const SearchSummary summary = ListSearch(request, output).run(list);
  list.beforeMoving(nullptr);
  return summary;
}

}  // namespace heraldo
