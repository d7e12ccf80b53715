/*
 * Reads and writes text through stdio streams with the board's line ends. The reader fills a
 * block, cuts it at a Ctrl-Z and hands out lines from it, carrying a line or a split CR LF over
 * into the next block; a problem, once set, stops reading until the next open. The writer sends
 * its text either to a stream or to a ReplacedFile, and collects lost writes in one flag that
 * close() reports. Each open first closes what was open before.
 */
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/checked_open.h"
#include "platform/crlf_text.h"
#include "platform/host_path.h"
#include "platform/replaced_file.h"
#include "platform/system_error.h"
#include "platform/work_file.h"

namespace heraldo {

bool TextReader::open(std::string_view boardPath) {
  close();
  path_ = std::string(boardPath);
  problem_ = TextProblem::None;
  linesRead_ = 0;
  next_ = end_ = 0;
  ended_ = skipLf_ = false;
  // Opened without waiting (a pipe would block until a writer came) and
  // looked at before anything is read.
  int fd = openChecked(hostPath(boardPath), O_RDONLY | O_CLOEXEC, 0, WantedKind::RegularFile, error_);
  if (fd < 0) {
    problem_ = isWrongKindError(error_) ? TextProblem::NotRegularFile : TextProblem::CannotOpen;
    return false;
  }
  file_ = ::fdopen(fd, "rb");
  if (!file_) {
    error_ = errno;
    ::close(fd);
    problem_ = TextProblem::CannotOpen;
  }
  return file_ != nullptr;
}

// Leaves the block empty on every failure, so readLine's test of next_ against end_ stays valid. A
// Ctrl-Z as the first byte gives an empty block too, which reads as the end.
bool TextReader::readBlock() {
  next_ = end_ = 0;
  if (ended_ || !file_ || block_.empty()) return false;
  const std::size_t got = std::fread(block_.data(), 1, block_.size(), file_);
  // fread comes up short only at the end of the file or on an error; after an error the bytes it
  // did get are not handed out.
  if (got < block_.size()) {
    ended_ = true;
    if (std::ferror(file_)) {
      problem_ = TextProblem::ReadFailed;
      return false;
    }
  }
  const void* ctrlZ = std::memchr(block_.data(), 0x1A, got);
  if (ctrlZ) ended_ = true;
  end_ = ctrlZ ? static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - block_.data()) : got;
  return end_ > 0;
}

bool TextReader::readLine(std::string& line) {
  line.clear();
  if (problem_ != TextProblem::None) return false;
  bool readAny = false;
  while (next_ < end_ || readBlock()) {
    if (skipLf_) {
      skipLf_ = false;
      // If the LF was the block's last byte, another block is needed first. readAny is still false
      // here, so a file ending in a split CR LF yields no extra empty line.
      if (block_[next_] == '\n' && ++next_ == end_) continue;
    }
    readAny = true;
    const char* start = block_.data() + next_;
    const std::size_t left = end_ - next_;
    // The first LF, and a CR before it if there is one: whichever comes
    // first ends the line.
    const char* stop = static_cast<const char*>(std::memchr(start, '\n', left));
    // The CR search stops at the LF. In "ab\r\ncd" the LF is at 3 and the CR at 2, so "ab" is
    // taken, next_ becomes 3, and the LF is then skipped to reach "cd".
    const std::size_t searchCr = stop ? static_cast<std::size_t>(stop - start) : left;
    if (const void* cr = std::memchr(start, '\r', searchCr)) stop = static_cast<const char*>(cr);
    const std::size_t taken = stop ? static_cast<std::size_t>(stop - start) : left;
    // Tested before appending, so the line never grows past the bound; exactly kMaxTextLine bytes
    // still pass.
    if (line.size() + taken > kMaxTextLine) {
      problem_ = TextProblem::LineTooLong;
      line.clear();
      return false;
    }
    line.append(start, taken);
    // No line end in the rest of this block: keep what there is and go on. At the end of the file
    // this part is returned as the last line.
    if (!stop) {
      next_ = end_;
      continue;
    }
    next_ += taken + 1;
    if (*stop == '\r') {
      if (next_ < end_) {
        if (block_[next_] == '\n') ++next_;
      } else {
        skipLf_ = true;  // the LF, if any, is in the next block
      }
    }
    break;
  }
  // A read error in the middle of a line must not pass its first part off as a whole line.
  if (problem_ != TextProblem::None) {
    line.clear();
    return false;
  }
  if (readAny) ++linesRead_;
  return readAny;
}

void TextReader::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  next_ = end_ = 0;
}

TextWriter::TextWriter() = default;

// discard() has to come first: close() would commit a pending replacement and overwrite the old
// file.
TextWriter::~TextWriter() {
  discard();
  close();
}

bool TextWriter::replace(std::string_view boardPath) {
  close();
  failed_ = false;
  error_ = 0;
  // A character device named as the file (/dev/null) is written to, never
  // replaced; a FIFO, socket or directory is refused by either way.
  struct stat st;
  if (::lstat(hostPath(boardPath).c_str(), &st) == 0 && S_ISCHR(st.st_mode)) return create(boardPath);
  auto file = std::make_unique<ReplacedFile>();
  if (!file->open(boardPath)) {
    error_ = file->error();
    return false;
  }
  replaced_ = std::move(file);
  return true;
}

void TextWriter::discard() {
  if (replaced_) replaced_->discard();
  replaced_.reset();
}

bool TextWriter::adopt(int fd) {
  if (fd < 0) return false;
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    error_ = errno;
    ::close(fd);
    return false;
  }
  // setvbuf must come before any other operation on the stream, so this follows fdopen directly.
  useLargeBuffer();
  return true;
}

bool TextWriter::create(std::string_view boardPath) {
  close();
  failed_ = false;
  return adopt(openChecked(hostPath(boardPath), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666,
                           WantedKind::RegularFileOrDevice, error_));
}

bool TextWriter::createWorkFile(std::string_view boardPath) {
  close();
  failed_ = false;
  return adopt(heraldo::createWorkFile(boardPath, error_));
}

bool TextWriter::openAppend(std::string_view boardPath) {
  close();
  failed_ = false;
  return adopt(openChecked(hostPath(boardPath), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666,
                           WantedKind::RegularFileOrDevice, error_));
}

void TextWriter::useLargeBuffer() {
  constexpr std::size_t kBufferSize = 65536;
  if (!file_) return;
  // Kept from one open to the next. The stream uses this memory until fclose, so the buffer may be
  // freed only after that; the destructor closes the stream before the members go.
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
}

void TextWriter::write(std::string_view text) {
  if (replaced_) {
    replaced_->writeText(text);
    if (replaced_->failed()) failed_ = true;
    return;
  }
  if (!file_) return;
  putCrLfText(text, [this](const char* data, std::size_t n) {
    if (std::fwrite(data, 1, n, file_) != n) failed_ = true;
  });
}

bool TextWriter::close() {
  if (replaced_) {
    if (!replaced_->commit()) failed_ = true;
    replaced_.reset();
    return !failed_;
  }
  if (!file_) return !failed_;
  // Up to 64 KB may still wait in the buffer, so a full disk may show only here. ferror also
  // catches a failure of an earlier write.
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace heraldo
