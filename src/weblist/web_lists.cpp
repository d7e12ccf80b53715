/*
 * Passes one scan of the board on to up to three writers: HTML pages, JSON list and feed. The
 * constructor creates a writer for each list that has a configured name, and open() drops those
 * that cannot be started, so the later calls reach only lists under way. finish() completes them,
 * collects the failures and drops the writers.
 */
#include "weblist/web_lists.h"

#include "weblist/frame_text.h"
#include "weblist/web_addresses.h"

namespace heraldo {
namespace {

FeedInfo feedInfo(const Config& config, const LocalDateTime& listDate) {
  FeedInfo info;
  info.board = config.origin;
  info.sysop = config.sysop;
  info.address = config.address;
  info.date = listDate;
  info.webBaseUrl = config.webBaseUrl;
  info.feedFileName = pageFileName(config.feedname);
  info.indexPageName = pageFileName(config.htmllistname);
  return info;
}

}  // namespace

WebLists::WebLists(const Config& config, const LocalDateTime& listDate, std::string listDateText)
    : config_(config), listDate_(std::move(listDateText)) {
  // listDateText has been moved from by now, so the text is taken from listDate_.
  const WebPageInfo info{config.origin, listDate, listDate_, config.counter};
  // The lambda refers to config and is kept by the writers, so config must outlive them.
  auto downloadUrl = [&config](const AreaRecord& area) { return areaDownloadUrl(config, area); };
  HtmlSiteOptions site;
  site.alwaysAreaPages = config.htmlAreaPages;
  site.newFilesDays = config.newfilesdays;
  site.downloadUrl = downloadUrl;
  if (!config.htmllistname.empty()) html_.emplace(info, std::move(site));
  if (!config.jsonlistname.empty()) json_.emplace(info, downloadUrl);
  if (!config.feedname.empty()) feed_.emplace(feedInfo(config, listDate), config.feedLength);
}

std::vector<WebListFailure> WebLists::open() {
  std::vector<WebListFailure> failures;
  if (html_ && !html_->open(config_.htmllistname)) {
    // The error is read before reset() destroys the writer that holds it. A failed list does not
    // stop the others from opening.
    failures.push_back({kHtmlListKind, config_.htmllistname, false, html_->error()});
    html_.reset();
  }
  if (json_ && !json_->open(config_.jsonlistname)) {
    failures.push_back({kJsonListKind, config_.jsonlistname, false, json_->error()});
    json_.reset();
  }
  if (feed_ && !feed_->open(config_.feedname)) {
    failures.push_back({kFeedKind, config_.feedname, false, feed_->error()});
    feed_.reset();
  }
  return failures;
}

void WebLists::beginArea(const AreaRecord& area) {
  if (html_) html_->beginArea(area);
  if (json_) json_->beginArea(area);
  if (feed_) feed_->beginArea(area);
}

void WebLists::file(const ListedFile& file) {
  if (html_) html_->file(file);
  if (json_) json_->file(file);
  if (feed_) feed_->file(file);
}

void WebLists::endArea(std::uint32_t files, std::uint32_t sizeKb) {
  if (html_) html_->endArea(files, sizeKb);
  if (json_) json_->endArea(files, sizeKb);
  if (feed_) feed_->endArea(files, sizeKb);
}

std::vector<WebListFailure> WebLists::finish(const TopDownloadsTable& top, const AreaStatsTable& stats) {
  std::vector<WebListFailure> failures;
  if (html_) {
    HtmlPageFrame frame;
    frame.header = readFrameText(config_.alllistheader, listDate_);
    frame.footer = readFrameText(config_.alllistfooter, std::nullopt);
    // The frame only points to the caller's tables, and each is set only when its list is switched
    // on.
    if (config_.maketoplist) frame.top = &top;
    if (config_.makeareastat) frame.stats = &stats;
    for (PageFailure& page : html_->finish(frame))
      failures.push_back({kHtmlListKind, std::move(page.path), page.openError == 0, page.openError});
    // Read before the writer is dropped and before the feed is finished, as the feed is told
    // whether the areas have pages of their own.
    htmlAreaPages_ = html_->areaPages();
  }
  if (json_ && !json_->finish()) failures.push_back({kJsonListKind, config_.jsonlistname, true});
  if (feed_ && !feed_->finish(htmlAreaPages_)) failures.push_back({kFeedKind, config_.feedname, true});
  // From here on the forwarding calls do nothing, since each tests its writer first.
  html_.reset();
  json_.reset();
  feed_.reset();
  return failures;
}

}  // namespace heraldo
