#pragma once
// The file list as standalone HTML5 pages (UTF-8, no outside resources).
//
// A board of up to `onePageLimit` listed files gets one page: the board's
// name and the date, the sysop's header text, a search box, a table of
// contents (each area's description, number of files and size), one
// section per area with a table of its files (html_file_row.h), the reports
// as tables, the footer text and the trailer. Areas come in the order of
// the all-files list; an area without listed files has no section, as
// there.
//
// A larger board (or any, with HtmlAreaPages) gets a site instead: under
// the page's name an index page (the header, a search box over the whole
// board, the areas with links to their pages, the new files, the reports,
// the footer), beside it one page per area (web_addresses.h names them)
// and the search index in parts (search_parts.h).
//
// The sections stream into a scratch file while the areas are scanned; the
// pages are put together at the end, when the number of files is known.
// Memory holds one line of contents per area, never the files.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/area_stats.h"
#include "platform/scratch_file.h"
#include "platform/replaced_file.h"
#include "scan/listed_file_sink.h"
#include "scan/top_downloads.h"
#include "weblist/page_failure.h"
#include "weblist/web_page_info.h"

namespace heraldo {

// What closes the page besides the sections. A missing text or report is
// left out.
struct HtmlPageFrame {
  std::optional<std::vector<std::string>> header;  // lines, code page 437
  std::optional<std::vector<std::string>> footer;
  const TopDownloadsTable* top = nullptr;
  const AreaStatsTable* stats = nullptr;
};

struct HtmlSiteOptions {
  std::uint64_t onePageLimit = 20000;  // files one page holds at most
  bool alwaysAreaPages = false;        // HtmlAreaPages
  std::size_t filesPerSearchPart = 10000;
  unsigned newFilesDays = 30;          // the window of the new files, for their heading
  // New files the index page shows at most (a CD-ROM put on the board at
  // once would make it as large as the whole list); the others are counted
  // there and marked on their area pages.
  std::size_t newFilesOnIndex = 1000;
  // An area's download address (web_addresses.h); none: its files are not links.
  std::function<std::optional<std::string>(const AreaRecord&)> downloadUrl;
};

class HtmlList final : public ListedFileSink {
 public:
  explicit HtmlList(WebPageInfo info, HtmlSiteOptions options = {})
      : info_(std::move(info)), options_(std::move(options)) {}

  // Starts the page under a temporary name beside `boardPath`.
  bool open(std::string_view boardPath);
  // Why open() failed, as the page's file reported it (system_error.h).
  int error() const { return page_.error(); }
  void beginArea(const AreaRecord& area) override;
  void file(const ListedFile& file) override;
  void endArea(std::uint32_t files, std::uint32_t sizeKb) override;
  // Writes the page (or the site) and puts it in place. Returns the files
  // that could not be written whole (the earlier file of each such name is
  // then kept); empty when all were.
  std::vector<PageFailure> finish(const HtmlPageFrame& frame);
  // After finish(): whether the list became a site of area pages.
  bool areaPages() const { return areaPages_; }

 private:
  struct ContentsLine {
    std::int16_t number;
    std::string tag;
    std::string description;
    std::uint32_t files;
    std::uint32_t sizeKb;
    std::uint64_t sectionBytes;  // its section's length in the scratch file
  };

  void openSection();
  void flushBody(bool always);
  std::string pageStart(const HtmlPageFrame& frame) const;
  std::string contents(bool linkToPages) const;
  std::string reportsAndEnd(const HtmlPageFrame& frame, std::string_view script) const;
  bool copyBodyIntoPage();
  std::vector<PageFailure> finishOnePage(const HtmlPageFrame& frame);
  std::vector<PageFailure> finishSite(const HtmlPageFrame& frame);
  std::string areaPagePath(std::int16_t areaNumber) const;
  std::string areaPageAddress(std::int16_t areaNumber) const;
  bool writeAreaPage(const ContentsLine& line, int& openError);
  std::string indexScript(std::size_t parts) const;
  bool copyNewFiles();

  WebPageInfo info_;
  HtmlSiteOptions options_;
  std::string path_;
  ReplacedFile page_;
  ScratchFile body_;    // the sections
  ScratchFile news_;    // the new files' tables, for the index page
  ScratchFile search_;  // the search index's entries
  std::string buffer_, newsBuffer_, searchBuffer_;
  std::string copyBlock_;  // one block for copying every area page's section
  std::uint64_t sectionStart_ = 0, bodyBytes_ = 0;
  AreaRecord area_;
  std::optional<std::string> areaUrl_;
  bool areaOpen_ = false;
  std::uint32_t sectionRows_ = 0;
  bool areaHasNews_ = false;
  bool anyNews_ = false;
  std::size_t newsShown_ = 0, newsLeftOut_ = 0;
  std::uint64_t searchEntries_ = 0;
  std::vector<ContentsLine> contents_;
  bool areaPages_ = false;
};

}  // namespace heraldo
