#pragma once
// The file list as one standalone HTML5 page (UTF-8, no outside resources):
// the board's name and the date, the sysop's header text, a search box, a
// table of contents (each area's description, number of files and size),
// one section per area with a table of its files (name, size, date,
// download counter unless counters are off, the whole description with its
// continuation lines), the reports as tables, the footer text and the
// trailer. Areas come in the order of the all-files list; an area without
// listed files has no section, as there.
//
// The sections stream into a scratch file while the areas are scanned; the
// page is put together at the end, when the contents are known. Memory
// holds one line of contents per area, never the files.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/area_stats.h"
#include "platform/scratch_file.h"
#include "platform/replaced_file.h"
#include "scan/listed_file_sink.h"
#include "scan/top_downloads.h"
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

class HtmlList final : public ListedFileSink {
 public:
  explicit HtmlList(WebPageInfo info) : info_(std::move(info)) {}

  // Starts the page under a temporary name beside `boardPath`.
  bool open(std::string_view boardPath);
  // Why open() failed, as the page's file reported it (system_error.h).
  int error() const { return page_.error(); }
  void beginArea(const AreaRecord& area) override;
  void file(const ListedFile& file) override;
  void endArea(std::uint32_t files, std::uint32_t sizeKb) override;
  // Writes the page and puts it in place. False when it could not be
  // written whole (the earlier page of that name is then kept).
  bool finish(const HtmlPageFrame& frame);

 private:
  struct ContentsLine {
    std::int16_t number;
    std::string tag;
    std::string description;
    std::uint32_t files;
    std::uint32_t sizeKb;
  };

  void openSection();
  void flushBody(bool always);
  std::string pageStart(const HtmlPageFrame& frame) const;
  std::string pageEnd(const HtmlPageFrame& frame) const;
  bool copyBodyIntoPage();

  WebPageInfo info_;
  ReplacedFile page_;
  ScratchFile body_;
  std::string buffer_;
  AreaRecord area_;
  bool areaOpen_ = false;
  std::vector<ContentsLine> contents_;
};

}  // namespace heraldo
