#pragma once
// The feed of new files as an Atom document (RFC 4287, UTF-8):
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <feed xmlns="http://www.w3.org/2005/Atom">
//   <title>(Origin)</title>
//   <id>urn:uuid:(the board's)</id>
//   <updated>(the list date and time)</updated>
//   <author><name>(Sysop)</name></author>
//   <generator version="(version)">heraldo</generator>
//   <link rel="self" href="(WebBaseUrl)/(feed file)"/>           with WebBaseUrl
//   <link rel="alternate" type="text/html" href="(WebBaseUrl)/(index page)"/>
//   <entry>
//   <title>(file name) in (area description, or tag)</title>
//   <id>urn:uuid:(the file's)</id>
//   <updated>(the file's date, local midnight)</updated>
//   <link rel="alternate" type="text/html" href="(page)#(row id)"/>  with WebBaseUrl and a page
//   <content type="text">(description and continuation lines, one a line)</content>
//   </entry>
//   ...
//   </feed>
//
// Board texts are code page 437, converted and escaped as on the web page,
// so that no text can end an element or put a character XML forbids in
// the feed.
#include <functional>
#include <string>

#include "config/config.h"
#include "platform/clock.h"
#include "weblist/feed_ids.h"
#include "weblist/feed_selection.h"

namespace heraldo {

struct FeedInfo {
  std::string board;          // the Origin text
  std::string sysop;
  FidoAddress address;        // the board's, for the ids
  LocalDateTime date;         // the list date and time
  std::string webBaseUrl;     // empty: no links
  std::string feedFileName;   // the feed's file name on the site
  std::string indexPageName;  // the web page's file name; empty: no page to link to
  // The local time's offset from UTC (minutes) at a local time.
  std::function<int(const LocalDateTime&)> utcOffset = utcOffsetMinutes;
};

// Everything before the first entry.
std::string feedStart(const FeedInfo& info);
// One entry; `areaPages`: the site has a page per area.
std::string feedEntry(const FeedInfo& info, const Uuid& board, const FeedEntry& entry, bool areaPages);
std::string feedEnd();

}  // namespace heraldo
