/*
 * Streams the scanned files into one JSON document, gathered in a memory buffer and handed to the
 * output file in chunks. open() writes the head, beginArea() only notes the area, file() writes
 * the area's opening along with its first file, and finish() closes the document and commits it.
 * The calls must come in that order, with endArea() after each area, because the commas and
 * brackets follow from flags the earlier calls leave behind.
 */
#include "weblist/json_list.h"

#include "weblist/json_text.h"
#include "weblist/web_addresses.h"
#include "weblist/web_values.h"

namespace heraldo {
namespace {

constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

bool JsonList::open(std::string_view boardPath) {
  if (!out_.open(boardPath)) return false;
  buffer_ = "{\"board\":";
  appendJsonString(buffer_, info_.board);
  buffer_ += ",\"date\":\"" + isoDate(info_.date) + "\",\"areas\":[";
  return true;
}

void JsonList::beginArea(const AreaRecord& area) {
  area_ = area;
  areaOpen_ = false;
  areaUrl_ = downloadUrl_ ? downloadUrl_(area) : std::nullopt;
}

void JsonList::file(const ListedFile& file) {
  if (!areaOpen_) {
    // anyArea_ is still false for the first area written, so the comma stands before each later
    // one and an area without files leaves none behind.
    buffer_ += anyArea_ ? ",\n{\"number\":" : "\n{\"number\":";
    buffer_ += std::to_string(area_.areaNumber);
    buffer_ += ",\"tag\":";
    appendJsonString(buffer_, area_.tag);
    buffer_ += ",\"description\":";
    appendJsonString(buffer_, area_.description);
    buffer_ += ",\"files\":[";
    areaOpen_ = anyArea_ = true;
    firstFile_ = true;
  }
  buffer_ += firstFile_ ? "\n{\"name\":" : ",\n{\"name\":";
  firstFile_ = false;
  appendJsonString(buffer_, file.name);
  buffer_ += ",\"size\":" + std::to_string(file.size);
  buffer_ += ",\"date\":\"" + isoDate(file.dosDate) + "\",\"counter\":";
  buffer_ += file.counter ? std::to_string(*file.counter) : "null";
  buffer_ += ",\"description\":[";
  appendJsonString(buffer_, file.description);
  for (std::string_view line : file.continuation) {
    buffer_ += ',';
    appendJsonString(buffer_, line);
  }
  const std::string_view diskName = file.diskName.empty() ? file.name : file.diskName;
  buffer_ += "],\"file\":";
  appendJsonString(buffer_, diskName);
  buffer_ += ",\"url\":";
  if (areaUrl_) appendJsonString(buffer_, *areaUrl_ + "/" + percentEncoded(diskName));
  else buffer_ += "null";
  buffer_ += '}';
  // Checked once per file, so the buffer can pass kFlushSize by the length of one entry.
  flushIfFull();
}

void JsonList::endArea(std::uint32_t, std::uint32_t) {
  if (areaOpen_) buffer_ += "]}";
  areaOpen_ = false;
}

bool JsonList::finish() {
  buffer_ += "\n]}\n";
  out_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
  return out_.commit();
}

void JsonList::flushIfFull() {
  if (buffer_.size() < kFlushSize) return;
  out_.write(buffer_.data(), buffer_.size());
  buffer_.clear();
}

}  // namespace heraldo
