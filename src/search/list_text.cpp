#include "search/list_text.h"

#include <cstring>

namespace heraldo {

bool ListText::next(std::string_view& line) {
  while (problem_ == TextProblem::None) {
    if (skipLf_ && next_ < end_) {  // the LF of a CR LF split between two blocks
      skipLf_ = false;
      if (buffer_[next_] == '\n') ++next_;
    }
    const char* start = buffer_.data() + next_;
    const std::size_t left = end_ - next_;
    if (!skipLf_) {
      // The first LF, and a CR before it if there is one: whichever comes
      // first ends the line.
      const char* stop = left ? static_cast<const char*>(std::memchr(start, '\n', left)) : nullptr;
      const std::size_t crSearch = stop ? static_cast<std::size_t>(stop - start) : left;
      if (const void* cr = crSearch ? std::memchr(start, '\r', crSearch) : nullptr)
        stop = static_cast<const char*>(cr);
      if (stop) return handOut(line, static_cast<std::size_t>(stop - start), 1);
      if (ended_) return left > 0 && handOut(line, left, 0);
    } else if (ended_) {
      return false;
    }
    if (left > kMaxTextLine) problem_ = TextProblem::LineTooLong;
    else readMore();
  }
  return false;
}

// Hands out the `length` bytes at next_ as a line ended by `endLength` bytes
// (a CR also takes the LF after it).
bool ListText::handOut(std::string_view& line, std::size_t length, std::size_t endLength) {
  if (length > kMaxTextLine) {
    problem_ = TextProblem::LineTooLong;
    return false;
  }
  line = {buffer_.data() + next_, length};
  next_ += length + endLength;
  if (endLength && line.data()[length] == '\r') {
    if (next_ < end_) {
      if (buffer_[next_] == '\n') ++next_;
    } else {
      skipLf_ = true;
    }
  }
  ++linesRead_;
  return true;
}

// Moves the unread bytes to the front and reads the next block behind them.
// The buffer grows only for a line longer than a block.
void ListText::readMore() {
  if (beforeMoving_) beforeMoving_();
  if (next_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + next_, end_ - next_);
    end_ -= next_;
    next_ = 0;
  }
  if (buffer_.size() < end_ + blockSize_) buffer_.resize(end_ + blockSize_);
  ++generation_;
  std::ptrdiff_t got;
  while ((got = read_(buffer_.data() + end_, buffer_.size() - end_)) > 0) {
    const void* ctrlZ = std::memchr(buffer_.data() + end_, 0x1A, static_cast<std::size_t>(got));
    if (ctrlZ) {
      end_ = static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - buffer_.data());
      ended_ = true;
      return;
    }
    end_ += static_cast<std::size_t>(got);
    if (end_ == buffer_.size()) return;
  }
  if (got < 0) problem_ = TextProblem::ReadFailed;
  ended_ = true;
}

}  // namespace heraldo
