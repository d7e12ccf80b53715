/*
 * Hands out lines from a block buffer, refilled by readBlock() whenever next_ reaches end_; a line
 * may be joined from several blocks.
 */
#include "search/list_file_reader.h"

#include <cstring>

namespace heraldo {

bool ListFileReader::open(std::string_view boardPath) {
  next_ = end_ = 0;
  ended_ = false;
  return file_.open(boardPath, BinaryFile::Mode::Read);
}

bool ListFileReader::readBlock() {
  next_ = end_ = 0;
  if (ended_ || !file_.isOpen() || block_.empty()) return false;
  const std::size_t got = file_.read(block_.data(), block_.size());
  // A short block means the end of the file, so no further read is tried.
  if (got < block_.size()) ended_ = true;
  const void* ctrlZ = std::memchr(block_.data(), 0x1A, got);
  if (ctrlZ) ended_ = true;
  end_ = ctrlZ ? static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - block_.data()) : got;
  return end_ > 0;
}

bool ListFileReader::readLine(std::string& line) {
  line.clear();
  // Tells an empty line, which is a result, from the end of the list.
  bool readAny = false;
  while (next_ < end_ || readBlock()) {
    readAny = true;
    const char* start = block_.data() + next_;
    const void* lineFeed = std::memchr(start, '\n', end_ - next_);
    if (lineFeed) {
      const char* stop = static_cast<const char*>(lineFeed);
      line.append(start, stop);
      next_ += static_cast<std::size_t>(stop - start) + 1;
      break;
    }
    line.append(start, end_ - next_);
    next_ = end_;
  }
  // Done on the joined line, since the CR may end one block and the LF begin the next.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return readAny;
}

}  // namespace heraldo
