/*
 * Keeps a sliding part of the file in data_: readLine() hands out lines from start_, and when it
 * finds no LF it has readBlock() drop the used bytes and append more. The line given is a view
 * into data_, which that step moves.
 */
#include "lists/block_text_reader.h"

namespace heraldo {

bool BlockTextReader::open(std::string_view boardPath) {
  data_.clear();
  start_ = searchFrom_ = 0;
  ended_ = false;
  return file_.open(boardPath, BinaryFile::Mode::Read);
}

bool BlockTextReader::readBlock() {
  if (ended_ || !file_.isOpen()) return false;
  // Drop the lines already handed out before the buffer grows.
  data_.erase(0, start_);
  // Offsets shift with the erased front: start_ 100 and searchFrom_ 150 become 0 and 50.
  searchFrom_ -= start_;
  start_ = 0;
  const std::size_t old = data_.size();
  data_.resize(old + blockSize_);
  const std::size_t got = file_.read(data_.data() + old, blockSize_);
  data_.resize(old + got);
  const std::size_t ctrlZ = data_.find('\x1A', old);
  if (ctrlZ != std::string::npos) {
    data_.resize(ctrlZ);
    ended_ = true;
  }
  if (got < blockSize_) ended_ = true;
  return data_.size() > old;
}

bool BlockTextReader::readLine(std::string_view& line) {
  std::size_t lineFeed;
  while ((lineFeed = data_.find('\n', searchFrom_)) == std::string::npos) {
    // Bytes already searched are skipped, so a line spanning many blocks is scanned once.
    searchFrom_ = data_.size();
    if (!readBlock()) break;
  }
  std::size_t end = lineFeed == std::string::npos ? data_.size() : lineFeed;
  // An empty rest without LF is no line, whereas an LF alone gives an empty one.
  if (lineFeed == std::string::npos && end == start_) return false;
  std::string_view text(data_.data() + start_, end - start_);
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  line = text;
  start_ = searchFrom_ = lineFeed == std::string::npos ? end : end + 1;
  return true;
}

}  // namespace heraldo
