#pragma once
// The fixed parts of the web page: its style sheet and its search script.
#include <string_view>

namespace heraldo {

// Phone and wide screen, light and dark, and print.
extern const std::string_view kHtmlStyle;

// The search box: shows it (it stays hidden with scripts off, when the page
// is simply the whole list) and filters the file rows as the caller types.
// Every word typed must occur in a row's name or description, without
// regard to case; areas without a match are hidden, in the contents too,
// and the count of matches is shown. For boards of 400,000 files it reads
// each row's text once, keeps it in lower case, and only touches rows whose
// state changes, all in one batch.
extern const std::string_view kHtmlScript;

// The index page's search over the whole board. It expects heraldoAreas
// ([number, page address, title] of each area), heraldoParts, heraldoFiles
// and heraldoStem (search_parts.h) defined before it. The parts are loaded
// one after the other once the caller turns to the search box, each by a
// script element (no fetch: the site works from file:// too); each adds its
// entries and the search goes on over them, so that the first hits show
// while the rest still arrives. The hits are built as text nodes, never as
// markup; the first 100 are shown, all are counted.
extern const std::string_view kSiteScript;

}  // namespace heraldo
