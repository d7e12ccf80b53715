#include "platform/text_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/host_path.h"
#include "platform/work_file.h"

namespace heraldo {

bool TextReader::open(std::string_view boardPath) {
  close();
  file_ = std::fopen(hostPath(boardPath).c_str(), "rb");
  next_ = end_ = 0;
  ended_ = false;
  return file_ != nullptr;
}

bool TextReader::readBlock() {
  next_ = end_ = 0;
  if (ended_ || !file_ || block_.empty()) return false;
  const std::size_t got = std::fread(block_.data(), 1, block_.size(), file_);
  if (got < block_.size()) ended_ = true;
  const void* ctrlZ = std::memchr(block_.data(), 0x1A, got);
  if (ctrlZ) ended_ = true;
  end_ = ctrlZ ? static_cast<std::size_t>(static_cast<const char*>(ctrlZ) - block_.data()) : got;
  return end_ > 0;
}

bool TextReader::readLine(std::string& line) {
  line.clear();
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
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return readAny;
}

void TextReader::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  next_ = end_ = 0;
}

bool TextWriter::create(std::string_view boardPath) {
  close();
  failed_ = false;
  file_ = std::fopen(hostPath(boardPath).c_str(), "wb");
  return file_ != nullptr;
}

bool TextWriter::createWorkFile(std::string_view boardPath) {
  close();
  failed_ = false;
  int error = 0;
  int fd = heraldo::createWorkFile(boardPath, error);
  if (fd < 0) {
    errno = error;
    return false;
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) ::close(fd);
  return file_ != nullptr;
}

bool TextWriter::openAppend(std::string_view boardPath) {
  close();
  failed_ = false;
  file_ = std::fopen(hostPath(boardPath).c_str(), "ab");
  return file_ != nullptr;
}

void TextWriter::write(std::string_view text) {
  if (!file_) return;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    if (end > start && std::fwrite(text.data() + start, 1, end - start, file_) != end - start)
      failed_ = true;
    if (nl == std::string_view::npos) break;
    if (std::fwrite("\r\n", 1, 2, file_) != 2) failed_ = true;
    start = nl + 1;
  }
}

bool TextWriter::close() {
  if (!file_) return !failed_;
  if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

bool readWholeFile(std::string_view boardPath, std::string& contents) {
  contents.clear();
  std::FILE* f = std::fopen(hostPath(boardPath).c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) contents.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace heraldo
