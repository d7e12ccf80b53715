#pragma once
// The feed of new files (FeedName): the files of the new-files list, the
// newest first, at most FeedLength of them (feed_document.h gives the
// layout). Fed by the scans of listed groups like the web lists; of their
// files it takes those the new-files list takes (not older than
// NewFilesDays on the list date). Memory holds the entries it keeps, never
// more; the file is written whole at the end, under a temporary name that
// is then renamed.
#include <cstdint>
#include <string_view>

#include "platform/replaced_file.h"
#include "scan/listed_file_sink.h"
#include "weblist/feed_document.h"
#include "weblist/feed_selection.h"

namespace heraldo {

class FeedList final : public ListedFileSink {
 public:
  FeedList(FeedInfo info, std::size_t length);

  // Starts the feed under a temporary name beside `boardPath`.
  bool open(std::string_view boardPath);
  // Why open() failed (system_error.h).
  int error() const { return out_.error(); }
  void beginArea(const AreaRecord& area) override;
  void file(const ListedFile& file) override;
  void endArea(std::uint32_t, std::uint32_t) override {}
  // Writes the feed and puts it in place; `areaPages`: the site has a page
  // per area, which the entries then link to. False when it could not be
  // written whole (the earlier file of that name is then kept).
  bool finish(bool areaPages);

 private:
  FeedInfo info_;
  NewestFiles newest_;
  ReplacedFile out_;
  std::int16_t areaNumber_ = 0;
  std::string areaTitle_;
};

}  // namespace heraldo
