/*
 * Gathers the new files while the areas stream by, then writes the feed in one piece. open() comes
 * first, beginArea() before the files of its area, finish() last.
 */
#include "weblist/feed_list.h"

namespace heraldo {

FeedList::FeedList(FeedInfo info, std::size_t length) : info_(std::move(info)), newest_(length) {}

bool FeedList::open(std::string_view boardPath) { return out_.open(boardPath); }

void FeedList::beginArea(const AreaRecord& area) {
  areaNumber_ = area.areaNumber;
  // An area without a description is named by its tag.
  const bool described = area.description.find_first_not_of(' ') != std::string::npos;
  areaTitle_ = described ? area.description : area.tag;
}

void FeedList::file(const ListedFile& file) {
  // The scan marks the files of the new-files list.
  if (!file.recent) return;
  // Asked before the entry's strings are copied; offer() still decides.
  if (!newest_.wouldKeep(file.dosDate)) return;
  // The final 0 is `order`, which offer() overwrites.
  FeedEntry entry{areaNumber_, areaTitle_, std::string(file.name), file.size, file.dosDate, {}, 0};
  entry.lines.emplace_back(file.description);
  for (std::string_view line : file.continuation) entry.lines.emplace_back(line);
  newest_.offer(std::move(entry));
}

bool FeedList::finish(bool areaPages) {
  const Uuid board = boardFeedUuid(info_.address);
  std::string text = feedStart(info_);
  // Taking the entries empties the selection, so a second finish() would have none to write.
  for (const FeedEntry& entry : newest_.takeNewestFirst()) text += feedEntry(info_, board, entry, areaPages);
  text += feedEnd();
  out_.write(text.data(), text.size());
  return out_.commit();
}

}  // namespace heraldo
