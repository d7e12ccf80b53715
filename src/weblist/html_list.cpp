/*
 * Builds the web list from the calls of a scan: open(), then beginArea(), file() and endArea() for
 * an area at a time, then finish() once. Sections, tables of new files and search entries gather
 * in three buffers that spill into scratch files, while contents_ gets a line for each area that
 * had files. finish() empties the buffers, adds up the files and chooses one page or a site. A
 * site's area pages are cut from the body scratch file by the section lengths in contents_, so
 * these must match the written bytes exactly.
 */
#include "weblist/html_list.h"

#include "config/version.h"
#include "weblist/html_file_row.h"
#include "weblist/html_page_parts.h"
#include "weblist/html_text.h"
#include "weblist/json_text.h"
#include "weblist/search_parts.h"
#include "weblist/web_addresses.h"
#include "weblist/web_values.h"

namespace heraldo {
namespace {

// file() checks the buffers after each file, so a buffer exceeds this by little more than the text
// last added.
constexpr std::size_t kFlushSize = 64 * 1024;
// Rows of a file table's body: a phone's browser lays out only the bodies
// in sight, so that a page of 10,000 files shows at once.
constexpr std::uint32_t kRowsPerBody = 100;

std::string html(std::string_view cp437Text) {
  std::string out;
  appendHtmlText(out, cp437Text);
  return out;
}

// A string inside an inline script: no "</script>" can end the element early.
void appendScriptString(std::string& out, std::string_view cp437Text) {
  std::string json;
  appendJsonString(json, cp437Text);
  for (char c : json) {
    if (c == '<') out += "\\u003c";
    else out += c;
  }
}

// Index 0 gives "a1". openSection() and contents() both count by the place in contents_, which
// makes the links meet their sections.
std::string sectionId(std::size_t index) { return "a" + std::to_string(index + 1); }

std::string plural(std::uint64_t n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

// The view refers to one of the two arguments, so both must outlive its use.
std::string_view areaTitle(const std::string& description, const std::string& tag) {
  return description.empty() ? tag : description;
}

// Ends inside an open table body, ready for rows. `counters` must be the value the rows get in
// their FileRowPlace, or head and cells would not line up.
std::string fileTableHead(bool counters) {
  std::string out = counters ? "<table class=\"l c\">" : "<table class=\"l\">";
  out += "<thead><tr><th>File<th>Size<th>Date";
  if (counters) out += "<th title=\"Downloads\">DL";
  out += "<th>Description<tbody>";
  return out;
}

std::string pageHead(std::string_view title) {
  return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"Heraldo/2 v" + std::string(kVersion) + "\">\n"
         "<title>" + std::string(title) + "</title>\n<style>" + std::string(kHtmlStyle) +
         "</style>\n</head>\n<body>\n";
}

std::string searchBox(std::uint64_t files) {
  return "<div id=\"s\" hidden><input id=\"q\" type=\"search\" placeholder=\"Search names and descriptions\" "
         "aria-label=\"Search names and descriptions\" autocomplete=\"off\">"
         "<span id=\"n\" aria-live=\"polite\">" + plural(files, " file", " files") + "</span></div>\n";
}

std::string pageFoot(std::string_view script) {
  return "<footer>FileList by Heraldo/2 v" + std::string(kVersion) + "</footer>\n<script>" + std::string(script) +
         "</script>\n</body>\n</html>\n";
}

void appendFrameText(std::string& out, const std::optional<std::vector<std::string>>& lines) {
  // No text leaves the element out; a text without lines still gives an empty one.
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
  // A count of 0 ends the table, so the unused places behind the last real one give no rows.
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

// Copies the next `n` bytes of `from` into `to`; false when they could not
// all be read.
bool copyBytes(ScratchFile& from, ReplacedFile& to, std::uint64_t n, std::string& block) {
  // The block belongs to the caller and only grows: writeAreaPage() passes copyBlock_, so 1 MiB is
  // allocated once for all area pages.
  if (block.size() < (1 << 20)) block.resize(1 << 20);
  while (n > 0) {
    const std::size_t want = n < block.size() ? static_cast<std::size_t>(n) : block.size();
    const std::size_t got = from.read(block.data(), want);
    // Nothing read while bytes are still owed means that the section is cut short, and the caller
    // must not put such a page in place.
    if (got == 0) return false;
    to.write(block.data(), got);
    n -= got;
  }
  return true;
}

}  // namespace

bool HtmlList::open(std::string_view boardPath) {
  // Kept because the area pages' paths and addresses and the names of the search parts are all
  // derived from it.
  path_ = std::string(boardPath);
  return page_.open(boardPath) && body_.openBeside(boardPath) && news_.openBeside(boardPath) &&
         search_.openBeside(boardPath);
}

// Writes nothing yet: the section is opened by the area's first file, so an area without files
// leaves neither a heading nor a line of contents. The record is copied because file() and
// endArea() need it later, and the download address is asked for once, not per file.
void HtmlList::beginArea(const AreaRecord& area) {
  area_ = area;
  areaOpen_ = false;
  areaHasNews_ = false;
  areaUrl_ = options_.downloadUrl ? options_.downloadUrl(area) : std::nullopt;
}

void HtmlList::openSection() {
  // Bytes already flushed plus those still waiting: with 70,000 written and 500 in the buffer the
  // section starts at 70,500, wherever the later flushes fall.
  sectionStart_ = bodyBytes_ + buffer_.size();
  // endArea() adds this area's line to contents_ only later, so the present size is the index that
  // the line will have.
  buffer_ += "<section id=\"" + sectionId(contents_.size()) + "\"><h2>";
  appendHtmlText(buffer_, areaTitle(area_.description, area_.tag));
  buffer_ += "</h2><p class=\"m\">";
  appendHtmlText(buffer_, area_.tag);
  buffer_ += " &middot; area " + std::to_string(area_.areaNumber) + "</p>\n";
  buffer_ += fileTableHead(info_.counters);
  areaOpen_ = true;
  sectionRows_ = 0;
}

void HtmlList::file(const ListedFile& file) {
  if (!areaOpen_) openSection();
  const FileRowPlace place{area_.areaNumber, &areaUrl_, info_.counters};
  // The id comes from the listed name even where the row shows the name on disk;
  // appendSearchEntry() stores the id when the two do not agree.
  const std::string rowId = fileRowId(area_.areaNumber, file.name);
  // Rows 1 to 100 go into the body that fileTableHead() opened; before row 101 the count is 100
  // and a new body starts. The test for 0 keeps an empty body from leading the table.
  if (sectionRows_ > 0 && sectionRows_ % kRowsPerBody == 0) buffer_ += "</tbody><tbody>";
  ++sectionRows_;
  appendFileRow(buffer_, file, place, rowId);
  // With a limit of 1000, new file 1001 is only counted here. It still has its marked row in the
  // section and gets its search entry below.
  if (file.recent && newsShown_ == options_.newFilesOnIndex) {
    ++newsLeftOut_;
  } else if (file.recent) {
    ++newsShown_;
    // The area's heading and table start with its first new file shown on the index; endArea()
    // closes that table by the same flag.
    if (!areaHasNews_) {
      newsBuffer_ += "<h3><a href=\"" + areaPageAddress(area_.areaNumber) + "\">";
      appendHtmlText(newsBuffer_, areaTitle(area_.description, area_.tag));
      newsBuffer_ += "</a></h3>\n" + fileTableHead(info_.counters);
      areaHasNews_ = anyNews_ = true;
    }
    appendFileRow(newsBuffer_, file, place, {});
  }
  // The same index as in openSection(): it is the area's position in the heraldoAreas array that
  // indexScript() writes, by which the search script finds the area again.
  appendSearchEntry(searchBuffer_, contents_.size(), file, place, rowId);
  ++searchEntries_;
  flushBody(false);
}

void HtmlList::endArea(std::uint32_t files, std::uint32_t sizeKb) {
  if (!areaOpen_) return;
  buffer_ += "</table></section>\n";
  if (areaHasNews_) newsBuffer_ += "</table>\n";
  // Taken after the closing tags are in the buffer, so that the copied section includes them.
  const std::uint64_t length = bodyBytes_ + buffer_.size() - sectionStart_;
  contents_.push_back({area_.areaNumber, area_.tag, area_.description, files, sizeKb, length});
  areaOpen_ = false;
}

// Each buffer is written when it is large enough by itself; `always` empties all three before the
// scratch files are read back. bodyBytes_ must grow in the same step that clears buffer_, since
// their sum is the position from which section starts and lengths are reckoned.
void HtmlList::flushBody(bool always) {
  if (always || buffer_.size() >= kFlushSize) {
    body_.write(buffer_);
    bodyBytes_ += buffer_.size();
    buffer_.clear();
  }
  if (always || newsBuffer_.size() >= kFlushSize) {
    news_.write(newsBuffer_);
    newsBuffer_.clear();
  }
  if (always || searchBuffer_.size() >= kFlushSize) {
    search_.write(searchBuffer_);
    searchBuffer_.clear();
  }
}

// Sums over contents_, so it gives right totals only after the last endArea(). The sums have 64
// bits, which also keeps the product with 1024 from wrapping at 4 GB.
std::string HtmlList::pageStart(const HtmlPageFrame& frame) const {
  std::uint64_t files = 0, sizeKb = 0;
  for (const ContentsLine& line : contents_) {
    files += line.files;
    sizeKb += line.sizeKb;
  }
  const std::string board = html(info_.board);
  std::string out = pageHead("Files of " + board) + "<header><h1>" + board +
                    "</h1>\n<p class=\"m\">File list of <time datetime=\"" + isoDate(info_.date) + "\">" +
                    html(info_.listDate) + "</time> &middot; " + plural(files, " file", " files") + " in " +
                    plural(contents_.size(), " area", " areas") + " &middot; " + readableSize(sizeKb * 1024) +
                    "</p></header>\n";
  appendFrameText(out, frame.header);
  out += searchBox(files);
  return out;
}

std::string HtmlList::contents(bool linkToPages) const {
  std::string out = "<nav id=\"toc\"><h2>File areas</h2>\n<table><thead><tr><th>Area<th>Tag<th class=\"n\">Files"
                    "<th class=\"n\">Size<tbody>\n";
  for (std::size_t i = 0; i < contents_.size(); ++i) {
    const ContentsLine& line = contents_[i];
    // On the one page a link is "#a1", a section further down; on the index page it is the address
    // of the area's own page.
    out += "<tr><td><a href=\"" + (linkToPages ? areaPageAddress(line.number) : "#" + sectionId(i)) + "\">";
    appendHtmlText(out, areaTitle(line.description, line.tag));
    out += "</a><td>";
    appendHtmlText(out, line.tag);
    // Widened before multiplying: 4,194,304 KB times 1024 is 2^32, one more than 32 bits hold.
    out += "<td class=\"n\">" + std::to_string(line.files) + "<td class=\"n\">" +
           readableSize(std::uint64_t{line.sizeKb} * 1024) + "\n";
  }
  out += "</table></nav>\n";
  return out;
}

std::string HtmlList::reportsAndEnd(const HtmlPageFrame& frame, std::string_view script) const {
  std::string out;
  if (frame.top) appendTopDownloads(out, *frame.top);
  if (frame.stats) appendAreaStats(out, *frame.stats);
  appendFrameText(out, frame.footer);
  out += pageFoot(script);
  return out;
}

bool HtmlList::copyBodyIntoPage() {
  if (!body_.rewind()) return false;
  std::string block(1 << 20, '\0');
  // The loop ends at a read of 0 bytes, at the end of the file as well as on an error; failed()
  // then tells which it was.
  for (std::size_t got; (got = body_.read(block.data(), block.size())) > 0;)
    page_.write(block.data(), got);
  return !body_.failed();
}

std::string HtmlList::areaPagePath(std::int16_t areaNumber) const {
  const std::string_view name = pageFileName(path_);
  // Replaces only the file name at the end of path_, so the area pages lie in the index page's
  // directory and its links need no directory part.
  return path_.substr(0, path_.size() - name.size()) + areaPageName(name, areaNumber, true);
}

std::string HtmlList::areaPageAddress(std::int16_t areaNumber) const {
  return percentEncoded(areaPageName(pageFileName(path_), areaNumber, true));
}

std::vector<PageFailure> HtmlList::finish(const HtmlPageFrame& frame) {
  // Has to come first, since the pages are made from the scratch files and not from the buffers.
  flushBody(true);
  std::uint64_t files = 0;
  for (const ContentsLine& line : contents_) files += line.files;
  // The limit itself still fits one page: with 20,000, a list of 20,000 files stays whole and one
  // of 20,001 becomes a site.
  areaPages_ = options_.alwaysAreaPages || files > options_.onePageLimit;
  std::vector<PageFailure> failed = areaPages_ ? finishSite(frame) : finishOnePage(frame);
  body_.close();
  news_.close();
  search_.close();
  return failed;
}

std::vector<PageFailure> HtmlList::finishOnePage(const HtmlPageFrame& frame) {
  const std::string start = pageStart(frame) + contents(false) + "<main>\n";
  page_.write(start.data(), start.size());
  const bool bodyWhole = copyBodyIntoPage();
  const std::string end = "</main>\n" + reportsAndEnd(frame, kHtmlScript);
  page_.write(end.data(), end.size());
  // A page with a short body is dropped instead of committed, which keeps the earlier page under
  // that name.
  if (!bodyWhole) {
    page_.discard();
    return {{path_}};
  }
  if (!page_.commit()) return {{path_}};
  // The list is one page again: the search index of an earlier site goes.
  removeSearchParts(path_, 1);
  return {};
}

// Copies from where the previous area's page stopped reading, so finishSite() must call it for the
// lines of contents_ in order, starting from a rewound body_. `openError` is set only when the
// page could not be opened.
bool HtmlList::writeAreaPage(const ContentsLine& line, int& openError) {
  ReplacedFile page;
  std::string& block = copyBlock_;
  if (!page.open(areaPagePath(line.number))) {
    openError = page.error();
    // The read position must move past this section, or the next area's page would begin with this
    // area's rows.
    copyBytes(body_, page, line.sectionBytes, block);  // skipped all the same
    return false;
  }
  const std::string board = html(info_.board);
  const std::string title = html(areaTitle(line.description, line.tag));
  const std::string start =
      pageHead(title + " &middot; Files of " + board) + "<header><h1><a href=\"" +
      percentEncoded(pageFileName(path_)) + "\">" + board + "</a></h1>\n<p class=\"m\">File list of <time datetime=\"" +
      isoDate(info_.date) + "\">" + html(info_.listDate) + "</time> &middot; " +
      plural(line.files, " file", " files") + " &middot; " + readableSize(std::uint64_t{line.sizeKb} * 1024) +
      "</p></header>\n" + searchBox(line.files) + "<main>\n";
  page.write(start.data(), start.size());
  const bool whole = copyBytes(body_, page, line.sectionBytes, block);
  const std::string end = "</main>\n" + pageFoot(kHtmlScript);
  page.write(end.data(), end.size());
  // The && keeps commit() from running on a page whose section came short.
  return whole && page.commit(ReplacedFile::DirectorySync::ByCaller);
}

// Puts the site's data in front of the script as global variables. An area is [number, address,
// title], and search entries name areas by position, so the order must stay that of contents_.
std::string HtmlList::indexScript(std::size_t parts) const {
  std::uint64_t files = 0;
  std::string out = "var heraldoAreas=[";
  for (std::size_t i = 0; i < contents_.size(); ++i) {
    const ContentsLine& line = contents_[i];
    files += line.files;
    if (i > 0) out += ',';
    out += "[" + std::to_string(line.number) + ",\"" + areaPageAddress(line.number) + "\",";
    appendScriptString(out, areaTitle(line.description, line.tag));
    out += ']';
  }
  out += "],heraldoParts=" + std::to_string(parts) + ",heraldoFiles=" + std::to_string(files) +
         ",heraldoStem=\"" + searchPartAddressStem(path_) + "\";" + std::string(kSiteScript);
  return out;
}

bool HtmlList::copyNewFiles() {
  if (!news_.rewind()) return false;
  std::string block(1 << 16, '\0');
  for (std::size_t got; (got = news_.read(block.data(), block.size())) > 0;) page_.write(block.data(), got);
  return !news_.failed();
}

std::vector<PageFailure> HtmlList::finishSite(const HtmlPageFrame& frame) {
  // The search parts are written first because the index page's script needs their number; the
  // index page comes last, after the area pages it links to.
  SearchPartsResult search = writeSearchParts(path_, search_, searchEntries_, options_.filesPerSearchPart);
  std::vector<PageFailure> failed = std::move(search.failed);
  bool bodyWhole = body_.rewind();
  for (const ContentsLine& line : contents_) {
    int openError = 0;
    if (bodyWhole && writeAreaPage(line, openError)) continue;
    failed.push_back({areaPagePath(line.number), openError});
    // After a failed read the position in body_ is no longer known, so the remaining areas are
    // only reported. A page that merely could not be opened or committed does not stop the others.
    if (body_.failed()) bodyWhole = false;
  }

  // Both values are asked before "none" is written: with newFilesOnIndex at 0, anyNews_ stays
  // false although new files were counted in newsLeftOut_.
  const std::string start =
      pageStart(frame) + "<section id=\"hits\" hidden><h2>Search results</h2>\n" +
      "<table class=\"h\"><thead><tr><th>File<th>Description<tbody></table><p id=\"more\" class=\"m\"></p></section>\n" + contents(true) +
      "<main>\n<section id=\"new\"><h2>New files</h2><p class=\"m\">Dated within the last " +
      plural(options_.newFilesDays, " day", " days") + (anyNews_ || newsLeftOut_ ? "</p>\n" : ": none.</p>\n");
  page_.write(start.data(), start.size());
  const bool newsWhole = copyNewFiles();
  std::string end;
  if (newsLeftOut_ > 0)
    end = "<p class=\"m\">And " + plural(newsLeftOut_, " more new file", " more new files") +
          ", marked on the area pages.</p>\n";
  end += "</section>\n</main>\n" + reportsAndEnd(frame, indexScript(search.parts));
  page_.write(end.data(), end.size());
  // Its directory sync makes the area pages' and the parts' new names
  // durable too.
  if (!newsWhole || !page_.commit()) {
    page_.discard();
    // The index page goes to the front, before any failed search parts and area pages.
    failed.insert(failed.begin(), {path_});
  }
  return failed;
}

}  // namespace heraldo
