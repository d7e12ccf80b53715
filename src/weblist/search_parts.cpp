/*
 * Cuts the scratch file of search entries into numbered scripts beside the index page, then
 * deletes higher-numbered ones left from an earlier run. The entries are read once from front to
 * back, so each part takes up where the one before it stopped. A part that fails is noted in the
 * result and the work goes on with the next.
 */
#include "weblist/search_parts.h"

#include "platform/binary_file.h"
#include "platform/replaced_file.h"
#include "weblist/web_addresses.h"

namespace heraldo {
namespace {

// The index page's path without its extension ("C:\WWW\FILES.HTM" gives
// "C:\WWW\FILES").
std::string_view stemOf(std::string_view path) {
  const std::size_t nameStart = path.size() - pageFileName(path).size();
  const std::size_t dot = path.rfind('.');
  // A dot in a directory name does not count: in "C:\W.W\FILES" the dot is at 4 and the name
  // starts at 7, so the whole path is the stem.
  return dot == std::string_view::npos || dot < nameStart ? path : path.substr(0, dot);
}

// Reads the scratch file line by line.
class LineReader {
 public:
  explicit LineReader(ScratchFile& file) : file_(file) {}
  // The line keeps its '\n'. One that runs past the end of the buffer is continued from the next
  // read, and a last line without '\n' is still returned; false means that nothing was left.
  bool next(std::string& line) {
    line.clear();
    for (;;) {
      const std::size_t end = buffer_.find('\n', at_);
      if (end != std::string::npos) {
        line.append(buffer_, at_, end + 1 - at_);
        at_ = end + 1;
        return true;
      }
      line.append(buffer_, at_, std::string::npos);
      buffer_.resize(1 << 16);
      const std::size_t got = file_.read(buffer_.data(), buffer_.size());
      buffer_.resize(got);
      at_ = 0;
      if (got == 0) return !line.empty();
    }
  }

 private:
  ScratchFile& file_;
  std::string buffer_;
  std::size_t at_ = 0;
};

}  // namespace

std::string searchPartPath(std::string_view indexPath, std::size_t n) {
  return std::string(stemOf(indexPath)) + "-search-" + std::to_string(n) + ".js";
}

std::string searchPartAddressStem(std::string_view indexPath) {
  return percentEncoded(std::string(pageFileName(stemOf(indexPath))) + "-search-");
}

void removeSearchParts(std::string_view indexPath, std::size_t from) {
  for (std::size_t n = from; fileExists(searchPartPath(indexPath, n)); ++n) removeFile(searchPartPath(indexPath, n));
}

// With 250 files and 100 per part, the parts hold 100, 100 and 50 entries. filesPerPart must be
// above 0, or the outer loop would not advance.
SearchPartsResult writeSearchParts(std::string_view indexPath, ScratchFile& entries, std::size_t files,
                                   std::size_t filesPerPart) {
  SearchPartsResult result;
  if (files > 0 && !entries.rewind()) {
    result.failed.push_back({searchPartPath(indexPath, 1)});
    return result;
  }
  LineReader reader(entries);
  std::string line;
  for (std::size_t done = 0; done < files;) {
    const std::size_t n = ++result.parts;
    const std::string path = searchPartPath(indexPath, n);
    ReplacedFile part;
    if (!part.open(path)) {
      result.failed.push_back({path, part.error()});
      // The entries of the part that could not be opened are read and dropped, so that the next
      // part starts with its own.
      for (std::size_t i = 0; i < filesPerPart && done < files; ++i, ++done)
        if (!reader.next(line)) done = files;
      continue;
    }
    bool lost = false;
    std::string text = "heraldoPart(" + std::to_string(n) + ",[\n";
    for (std::size_t i = 0; i < filesPerPart && done < files; ++i, ++done) {
      if (!reader.next(line)) {  // fewer entries than files: the scratch file lost some
        // Ends both loops, so no further parts are begun.
        done = files;
        lost = true;
        break;
      }
      text += line;
      if (text.size() >= (1 << 16)) {
        part.write(text.data(), text.size());
        text.clear();
      }
    }
    text += "]);\n";
    part.write(text.data(), text.size());
    // Testing for lost entries before commit() keeps an incomplete part from replacing the earlier
    // file.
    if (lost || entries.failed() || !part.commit(ReplacedFile::DirectorySync::ByCaller)) result.failed.push_back({path});
  }
  removeSearchParts(indexPath, result.parts + 1);
  return result;
}

}  // namespace heraldo
