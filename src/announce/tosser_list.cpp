#include "announce/tosser_list.h"

#include <chrono>
#include <set>

#include "platform/appended_list_file.h"
#include "platform/ascii_case.h"
#include "platform/shared_file.h"

namespace heraldo {
namespace {

// A tosser holds the list for moments while it reads and empties it.
constexpr std::chrono::milliseconds kLockPatience{10000};

std::string_view trimmed(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

Status appendTossTags(std::string_view listPath, const std::vector<std::string>& tags) {
  const std::string path(listPath);
  AppendedListFile list;
  if (!list.open(path, kLockPatience))
    return Status(kErrEchoTossLogWrite, path, std::string(errorText(list.lastError())));
  std::string contents;
  if (!list.readAll(contents))
    return Status(kErrEchoTossLogWrite, path, std::string(errorText(list.lastError())));
  std::set<std::string> listed;
  std::size_t at = 0;
  while (at < contents.size()) {
    std::size_t end = contents.find('\n', at);
    if (end == std::string::npos) end = contents.size();
    listed.insert(lowerCase(trimmed(std::string_view(contents).substr(at, end - at))));
    at = end + 1;
  }
  std::string added;
  for (const std::string& tag : tags) {
    if (tag.empty() || !listed.insert(lowerCase(tag)).second) continue;
    added += tag + '\n';
  }
  if (added.empty()) return Status::ok();
  if (!contents.empty() && contents.back() != '\n') added.insert(0, 1, '\n');
  if (!list.append(added) || !list.sync())
    return Status(kErrEchoTossLogWrite, path, std::string(errorText(list.lastError())));
  return Status::ok();
}

}  // namespace heraldo
