/*
 * Builds the Atom text in pieces for the caller to join: feedStart() once, then feedEntry() for
 * each file, then feedEnd(). The functions share no state and write no file; each returns its own
 * string, and FeedInfo brings the settings they have in common. Board texts pass through
 * appendHtmlText(), and file names in addresses through pathSegment() first.
 */
#include "weblist/feed_document.h"

#include <string_view>

#include "config/version.h"
#include "weblist/feed_time.h"
#include "weblist/html_text.h"
#include "weblist/web_addresses.h"

namespace heraldo {
namespace {

// A file name as one path segment of an address: every byte outside the
// unreserved characters percent-encoded ("Files List.html" gives
// "Files%20List.html").
std::string pathSegment(std::string_view name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string segment;
  for (char c : name) {
    // Where char is signed, a byte such as 0x81 is negative, and shifting it would index before
    // kHex. As unsigned it gives "%81".
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      segment += c;
    } else {
      segment += '%';
      segment += kHex[byte >> 4];
      segment += kHex[byte & 15];
    }
  }
  return segment;
}

// WebBaseUrl, '/' and the address relative to it, for an attribute.
void appendAddress(std::string& out, const FeedInfo& info, const std::string& relative) {
  // This escapes for the attribute, not for the address: `relative` must come percent-encoded
  // already.
  appendHtmlText(out, info.webBaseUrl);
  out += '/';
  appendHtmlText(out, relative);
}

// `name` is written unescaped into both tags, so it must be a bare element name without
// attributes.
void appendElement(std::string& out, std::string_view name, std::string_view cp437Text) {
  out += '<';
  out += name;
  out += '>';
  appendHtmlText(out, cp437Text);
  out += "</";
  out += name;
  out += ">\n";
}

}  // namespace

std::string feedStart(const FeedInfo& info) {
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">\n";
  appendElement(out, "title", info.board);
  out += "<id>" + uuidUrn(boardFeedUuid(info.address)) + "</id>\n";
  out += "<updated>" + rfc3339(info.date, info.utcOffset(info.date)) + "</updated>\n";
  out += "<author>";
  appendElement(out, "name", info.sysop);
  out += "</author>\n";
  out += std::string("<generator version=\"") + kVersion + "\">heraldo</generator>\n";
  if (!info.webBaseUrl.empty()) {
    out += "<link rel=\"self\" type=\"application/atom+xml\" href=\"";
    appendAddress(out, info, pathSegment(info.feedFileName));
    out += "\"/>\n<link rel=\"alternate\" type=\"text/html\" href=\"";
    // An empty page name leaves the address ending in '/', the site itself.
    appendAddress(out, info, pathSegment(info.indexPageName));
    out += "\"/>\n";
  }
  return out;
}

std::string feedEntry(const FeedInfo& info, const Uuid& board, const FeedEntry& entry, bool areaPages) {
  std::string out = "<entry>\n<title>";
  appendHtmlText(out, entry.name);
  out += " in ";
  appendHtmlText(out, entry.areaTitle);
  out += "</title>\n<id>";
  out += uuidUrn(fileEntryUuid(board, entry.areaNumber, entry.name, entry.size, entry.dosDate));
  // The offset is looked up for the file's own day, as it may differ from the list date's.
  const LocalDateTime day = dosDateMidnight(entry.dosDate);
  out += "</id>\n<updated>" + rfc3339(day, info.utcOffset(day)) + "</updated>\n";
  if (!info.webBaseUrl.empty() && !info.indexPageName.empty()) {
    out += "<link rel=\"alternate\" type=\"text/html\" href=\"";
    // The '#' is added after pathSegment(), which would turn it into "%23".
    appendAddress(out, info,
                  pathSegment(areaPageName(info.indexPageName, entry.areaNumber, areaPages)) + "#" +
                      fileRowId(entry.areaNumber, entry.name));
    out += "\"/>\n";
  }
  out += "<content type=\"text\">";
  for (std::size_t i = 0; i < entry.lines.size(); ++i) {
    // Line feeds go between lines, so none trails the last.
    if (i > 0) out += '\n';
    appendHtmlText(out, entry.lines[i]);
  }
  out += "</content>\n</entry>\n";
  return out;
}

std::string feedEnd() { return "</feed>\n"; }

}  // namespace heraldo
