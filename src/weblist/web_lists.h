#pragma once
// The web lists of a filelist run: the HTML page (HtmlListName), the JSON
// list (JsonListName) and the feed of new files (FeedName), each written
// when its name is configured. Fed by the scans of listed groups, like the
// all-files list, and framed like it: the all-files list's header (with the
// list date) and footer texts, and the reports it carries.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/area_stats.h"
#include "config/config.h"
#include "scan/listed_file_sink.h"
#include "scan/top_downloads.h"
#include "weblist/feed_list.h"
#include "weblist/html_list.h"
#include "weblist/json_list.h"

namespace heraldo {

// A web list that could not be made whole; the earlier file of that name is
// left as it was.
struct WebListFailure {
  std::string_view kind;  // "HtmlListFile", "JsonListFile" or "FeedFile"
  std::string name;       // as configured
  bool created = false;   // false: could not even be started
  int error = 0;          // why it could not be started (system_error.h)
};

inline constexpr std::string_view kHtmlListKind = "HtmlListFile";
inline constexpr std::string_view kJsonListKind = "JsonListFile";
inline constexpr std::string_view kFeedKind = "FeedFile";

class WebLists final : public ListedFileSink {
 public:
  WebLists(const Config& config, const LocalDateTime& listDate, std::string listDateText);

  // True when the configuration names no list.
  bool none() const { return !html_ && !json_ && !feed_; }
  // Starts the configured lists; a list that cannot be started is dropped
  // and returned, the others go on.
  std::vector<WebListFailure> open();

  void beginArea(const AreaRecord& area) override;
  void file(const ListedFile& file) override;
  void endArea(std::uint32_t files, std::uint32_t sizeKb) override;

  // Puts the lists in place; returns those that could not be written whole.
  std::vector<WebListFailure> finish(const TopDownloadsTable& top, const AreaStatsTable& stats);
  // After finish(): whether the HTML list became a site of area pages
  // (web_addresses.h's areaPages), for what links to its rows.
  bool htmlAreaPages() const { return htmlAreaPages_; }

 private:
  const Config& config_;
  std::string listDate_;
  std::optional<HtmlList> html_;
  std::optional<JsonList> json_;
  bool htmlAreaPages_ = false;
  std::optional<FeedList> feed_;
};

}  // namespace heraldo
