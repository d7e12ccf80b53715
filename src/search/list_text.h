#pragma once
// The all-files list as text: read in large blocks and handed out line by
// line as views into the block, so that no line is copied. Lines end as in
// every text file of the board (LF, CR LF or a lone CR; Ctrl-Z ends the
// text), and a line longer than kMaxTextLine stops the reading.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

namespace heraldo {

class ListText {
 public:
  // Reads up to `room` bytes into `into`: how many were read, 0 at the end
  // of the file, negative at a read error.
  using ReadBytes = std::function<std::ptrdiff_t(char* into, std::size_t room)>;

  static constexpr std::size_t kBlockSize = 256 * 1024;

  explicit ListText(ReadBytes read, std::size_t blockSize = kBlockSize)
      : read_(std::move(read)), blockSize_(blockSize) {}

  // The next line without its line end; false at the end of the text or at
  // a problem. The view holds until the next block is read: `beforeMoving`
  // is called first, while the views still hold.
  bool next(std::string_view& line);
  void beforeMoving(std::function<void()> call) { beforeMoving_ = std::move(call); }

  // The bytes read so far from the start of `line` (a line handed out, or a
  // part of one) on: a look beyond it without reading.
  std::string_view readFrom(std::string_view line) const {
    return {line.data(), static_cast<std::size_t>(buffer_.data() + end_ - line.data())};
  }
  // Changes whenever the bytes read so far move, and with them the views.
  std::uint64_t generation() const { return generation_; }

  // None, LineTooLong or ReadFailed.
  TextProblem problem() const { return problem_; }
  std::uint64_t linesRead() const { return linesRead_; }

 private:
  bool handOut(std::string_view& line, std::size_t length, std::size_t endLength);
  void readMore();

  ReadBytes read_;
  std::function<void()> beforeMoving_;
  std::size_t blockSize_;
  std::vector<char> buffer_;
  std::size_t next_ = 0;   // the first byte not yet handed out
  std::size_t end_ = 0;    // the end of the bytes read (at a Ctrl-Z, if one came)
  bool ended_ = false;     // the end of the file or a Ctrl-Z was read
  bool skipLf_ = false;    // the last line ended at a CR that closed the bytes read
  std::uint64_t generation_ = 0;
  TextProblem problem_ = TextProblem::None;
  std::uint64_t linesRead_ = 0;
};

}  // namespace heraldo
