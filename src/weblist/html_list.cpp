#include "weblist/html_list.h"

#include "config/version.h"
#include "weblist/html_page_parts.h"
#include "weblist/html_text.h"
#include "weblist/web_values.h"

namespace heraldo {
namespace {

constexpr std::size_t kFlushSize = 64 * 1024;

std::string html(std::string_view cp437Text) {
  std::string out;
  appendHtmlText(out, cp437Text);
  return out;
}

std::string sectionId(std::size_t index) { return "a" + std::to_string(index + 1); }

std::string plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

void appendFrameText(std::string& out, const std::optional<std::vector<std::string>>& lines) {
  if (!lines) return;
  out += "<pre class=\"f\">";
  for (std::size_t i = 0; i < lines->size(); ++i) {
    if (i > 0) out += '\n';
    appendHtmlText(out, (*lines)[i]);
  }
  out += "</pre>\n";
}

void appendTopDownloads(std::string& out, const TopDownloadsTable& top) {
  out += "<section id=\"top\"><h2>Top downloaded files</h2>\n<table><thead><tr>"
         "<th class=\"n\">#<th>File<th class=\"n\">Downloads<tbody>\n";
  for (std::size_t i = 0; i < top.places.size() && top.places[i].count != 0; ++i) {
    out += "<tr><td class=\"n\">" + std::to_string(i + 1) + "<td class=\"t\">";
    appendHtmlText(out, top.places[i].text);
    out += "<td class=\"n\">" + std::to_string(top.places[i].count) + "\n";
  }
  out += "</table></section>\n";
}

// Totals are counted in full here; the text report keeps the old 16-bit
// file total, a page need not.
void appendAreaStats(std::string& out, const AreaStatsTable& stats) {
  out += "<section id=\"stats\"><h2>File area statistics</h2>\n<table><thead><tr>"
         "<th>File area<th class=\"n\">Files<th class=\"n\">Size/kb<tbody>\n";
  std::uint64_t files = 0, sizeKb = 0;
  for (const AreaStatsEntry& entry : stats.entries) {
    out += "<tr><td>";
    appendHtmlText(out, entry.description);
    out += "<td class=\"n\">" + std::to_string(entry.fileCount) + "<td class=\"n\">" +
           std::to_string(entry.sizeKb) + "\n";
    files += entry.fileCount;
    sizeKb += entry.sizeKb;
  }
  out += "<tfoot><tr><th>Total<th class=\"n\">" + std::to_string(files) + "<th class=\"n\">" +
         std::to_string(sizeKb) + "\n</table></section>\n";
}

}  // namespace

bool HtmlList::open(std::string_view boardPath) {
  return page_.open(boardPath) && body_.openBeside(boardPath);
}

void HtmlList::beginArea(const AreaRecord& area) {
  area_ = area;
  areaOpen_ = false;
}

void HtmlList::openSection() {
  buffer_ += "<section id=\"" + sectionId(contents_.size()) + "\"><h2>";
  appendHtmlText(buffer_, area_.description.empty() ? area_.tag : area_.description);
  buffer_ += "</h2><p class=\"m\">";
  appendHtmlText(buffer_, area_.tag);
  buffer_ += " &middot; area " + std::to_string(area_.areaNumber) + "</p>\n";
  buffer_ += info_.counters ? "<table class=\"l c\">" : "<table class=\"l\">";
  buffer_ += "<thead><tr><th>File<th>Size<th>Date";
  if (info_.counters) buffer_ += "<th title=\"Downloads\">DL";
  buffer_ += "<th>Description<tbody>";
  areaOpen_ = true;
}

// A file's row: every cell but the last ends in a tab (invisible at the end
// of a cell) and the row in a line end, so that the search script can cut
// the rows and cells from one section's text; tabs of the board's texts
// become spaces here.
void HtmlList::file(const ListedFile& file) {
  if (!areaOpen_) openSection();
  buffer_ += "<tr><td>";
  appendHtmlCellText(buffer_, file.name);
  buffer_ += "\t<td>" + readableSize(file.size) + "\t<td>" + isoDate(file.dosDate) + "\t<td>";
  if (info_.counters) {
    if (file.counter) buffer_ += std::to_string(*file.counter);
    buffer_ += "\t<td>";
  }
  appendHtmlCellText(buffer_, file.description);
  for (std::string_view line : file.continuation) {
    buffer_ += "<br>";
    appendHtmlCellText(buffer_, line);
  }
  buffer_ += '\n';
  flushBody(false);
}

void HtmlList::endArea(std::uint32_t files, std::uint32_t sizeKb) {
  if (!areaOpen_) return;
  buffer_ += "</table></section>\n";
  contents_.push_back({area_.areaNumber, area_.tag, area_.description, files, sizeKb});
  areaOpen_ = false;
}

void HtmlList::flushBody(bool always) {
  if (!always && buffer_.size() < kFlushSize) return;
  body_.write(buffer_);
  buffer_.clear();
}

std::string HtmlList::pageStart(const HtmlPageFrame& frame) const {
  std::uint64_t files = 0, sizeKb = 0;
  for (const ContentsLine& line : contents_) {
    files += line.files;
    sizeKb += line.sizeKb;
  }
  const std::string board = html(info_.board);
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"Heraldo/2 v" + std::string(kVersion) + "\">\n"
      "<title>Files of " + board + "</title>\n<style>" + std::string(kHtmlStyle) +
      "</style>\n</head>\n<body>\n<header><h1>" + board + "</h1>\n<p class=\"m\">File list of <time datetime=\"" +
      isoDate(info_.date) + "\">" + html(info_.listDate) + "</time> &middot; " +
      plural(files, " file", " files") + " in " + plural(contents_.size(), " area", " areas") +
      " &middot; " + readableSize(sizeKb * 1024) + "</p></header>\n";
  appendFrameText(out, frame.header);
  out += "<div id=\"s\" hidden><input id=\"q\" type=\"search\" placeholder=\"Search names and descriptions\" "
         "aria-label=\"Search names and descriptions\" autocomplete=\"off\">"
         "<span id=\"n\" aria-live=\"polite\">" + plural(files, " file", " files") + "</span></div>\n";
  out += "<nav id=\"toc\"><h2>File areas</h2>\n<table><thead><tr><th>Area<th>Tag<th class=\"n\">Files"
         "<th class=\"n\">Size<tbody>\n";
  for (std::size_t i = 0; i < contents_.size(); ++i) {
    const ContentsLine& line = contents_[i];
    out += "<tr><td><a href=\"#" + sectionId(i) + "\">";
    appendHtmlText(out, line.description.empty() ? line.tag : line.description);
    out += "</a><td>";
    appendHtmlText(out, line.tag);
    out += "<td class=\"n\">" + std::to_string(line.files) + "<td class=\"n\">" +
           readableSize(std::uint64_t{line.sizeKb} * 1024) + "\n";
  }
  out += "</table></nav>\n<main>\n";
  return out;
}

std::string HtmlList::pageEnd(const HtmlPageFrame& frame) const {
  std::string out = "</main>\n";
  if (frame.top) appendTopDownloads(out, *frame.top);
  if (frame.stats) appendAreaStats(out, *frame.stats);
  appendFrameText(out, frame.footer);
  out += "<footer>FileList by Heraldo/2 v" + std::string(kVersion) + "</footer>\n<script>" +
         std::string(kHtmlScript) + "</script>\n</body>\n</html>\n";
  return out;
}

bool HtmlList::copyBodyIntoPage() {
  flushBody(true);
  if (!body_.rewind()) return false;
  std::string block(1 << 20, '\0');
  for (std::size_t got; (got = body_.read(block.data(), block.size())) > 0;)
    page_.write(block.data(), got);
  return !body_.failed();
}

bool HtmlList::finish(const HtmlPageFrame& frame) {
  const std::string start = pageStart(frame);
  page_.write(start.data(), start.size());
  const bool bodyWhole = copyBodyIntoPage();
  body_.close();
  const std::string end = pageEnd(frame);
  page_.write(end.data(), end.size());
  if (!bodyWhole) {
    page_.discard();
    return false;
  }
  return page_.commit();
}

}  // namespace heraldo
