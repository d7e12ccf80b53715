#include "announce/tosser_list.h"

#include <array>
#include <map>

#include "config/config.h"
#include "platform/appended_list_file.h"
#include "platform/ascii_case.h"
#include "platform/shared_file.h"

namespace heraldo {
namespace {

// A line longer than this cannot be one of our tags, whatever blanks
// surround it; only its length is kept.
constexpr std::size_t kLongestUsefulLine = kTagWidth + 256;

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The tags still to add, by their lower-case form, in the order given.
class PendingTags {
 public:
  explicit PendingTags(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags)
      if (!tag.empty() && byLowerCase_.emplace(lowerCase(tag), tag).second) order_.push_back(lowerCase(tag));
  }

  // Takes in the next bytes of the list.
  void read(std::string_view bytes) {
    for (char c : bytes) {
      if (c == '\n') {
        endLine();
      } else if (line_.size() < kLongestUsefulLine) {
        line_ += c;
      } else {
        tooLong_ = true;
      }
    }
    if (!bytes.empty()) endsOpen_ = bytes.back() != '\n';
  }

  // The text to append: the tags the list does not hold, each on a line.
  std::string toAppend() {
    endLine();
    std::string added;
    for (const std::string& lower : order_)
      if (auto tag = byLowerCase_.find(lower); tag != byLowerCase_.end()) added += tag->second + '\n';
    if (!added.empty() && endsOpen_) added.insert(0, 1, '\n');
    return added;
  }

 private:
  void endLine() {
    if (!tooLong_) byLowerCase_.erase(lowerCase(trimmed(line_)));
    line_.clear();
    tooLong_ = false;
  }

  std::map<std::string, std::string> byLowerCase_;
  std::vector<std::string> order_;
  std::string line_;
  bool tooLong_ = false;
  bool endsOpen_ = false;  // the list so far ends inside a line
};

}  // namespace

Status appendTossTags(std::string_view listPath, const std::vector<std::string>& tags,
                      std::chrono::milliseconds patience) {
  const std::string path(listPath);
  auto failed = [&](const AppendedListFile& list) {
    return Status(kErrEchoTossLogWrite, path, std::string(errorText(list.lastError())));
  };
  AppendedListFile list;
  if (!list.open(path, patience)) return failed(list);
  PendingTags pending(tags);
  std::array<char, 1 << 16> block;
  for (;;) {
    const std::ptrdiff_t got = list.readNext(block.data(), block.size());
    if (got < 0) return failed(list);
    if (got == 0) break;
    pending.read(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
  const std::string added = pending.toAppend();
  if (added.empty()) return Status::ok();
  if (!list.append(added) || !list.sync()) return failed(list);
  return Status::ok();
}

}  // namespace heraldo
