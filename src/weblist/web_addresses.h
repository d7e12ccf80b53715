#pragma once
// Where the web pages put things, as addresses relative to the directory of
// the index page (HtmlListName). The pages, the JSON list and the feed all
// take them from here, so that a link made by one finds what another wrote.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "formats/area_record.h"

namespace heraldo {

// The last component of a board path ("C:\WWW\FILES.HTM" gives "FILES.HTM").
std::string_view pageFileName(std::string_view boardPath);

// The page that holds an area's files: the index page itself while the
// board is one page; else a page beside it named after it and the area's
// number ("FILES.HTM", area 12: "FILES-12.HTM"; "files": "files-12").
std::string areaPageName(std::string_view indexPageName, std::int16_t areaNumber, bool areaPages);

// The id of a file's row on its page, the same in every run: "f", the
// area's number, "-" and the name in lower case, each byte outside
// [a-z0-9.-] written as "_" and two hex digits ("f12-foo_20bar.zip"), so
// that no two names share an id.
std::string fileRowId(std::int16_t areaNumber, std::string_view fileName);

// A name as one segment of a URL path: every byte but [A-Za-z0-9-._~]
// written as '%' and two hex digits, so that the address names exactly the
// bytes of the name on disk.
std::string percentEncoded(std::string_view name);

// Where an area's files are downloaded from, without the trailing '/': the
// address of a WebAreaUrl line naming the area's download directory (case
// and the kind of slash aside), else WebBaseUrl followed by the last
// component of that directory as it is on disk ("D:\FILES\UTILS\" gives
// "<WebBaseUrl>/utils" when the disk has it so). None when neither is configured: no links then.
std::optional<std::string> areaDownloadUrl(const Config& config, const AreaRecord& area);

}  // namespace heraldo
