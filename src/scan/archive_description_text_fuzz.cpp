// Fuzz target: an uploaded archive's description, from the bytes of any
// archive to the cleaned lines, in this process (the program reads archives
// only in its sandboxed child; here the sanitizers watch the reader).
//
// Checked: the reader never gives more than the cap, a failure always says
// why, and nothing comes with no member; the cleaned lines (of the member,
// or of the raw input when there is none) are at most twenty, hold no
// control character, end in no blank, neither start nor end empty, and
// clean to themselves again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive_member.h"
#include "scan/archive_description_text.h"

#include "fuzz_check.h"

namespace {

constexpr std::size_t kCap = 64 * 1024;

void checkCleaned(std::string_view raw) {
  const std::vector<std::string> lines = heraldo::cleanArchiveDescription(raw);
  CHECK(lines.size() <= heraldo::kMaxDescriptionLines);
  if (lines.empty()) return;
  CHECK(!lines.front().empty() && !lines.back().empty());
  std::string joined;
  for (const std::string& line : lines) {
    CHECK(line.empty() || line.back() != ' ');
    for (char c : line) {
      const unsigned char byte = static_cast<unsigned char>(c);
      CHECK(byte >= 0x20 && byte != 0x7f);
    }
    joined += line + "\r\n";
  }
  CHECK(heraldo::cleanArchiveDescription(joined) == lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const heraldo::MemberResult member = heraldo::readDescriptionMember(data, size, kCap);
  switch (member.outcome) {
    case heraldo::MemberOutcome::Found:
      CHECK(member.text.size() <= kCap);
      checkCleaned(member.text);
      break;
    case heraldo::MemberOutcome::Failed:
      CHECK(!member.why.empty() && member.text.empty());
      break;
    case heraldo::MemberOutcome::NoMember:
    case heraldo::MemberOutcome::NotArchive:
      CHECK(member.text.empty() && member.why.empty());
      checkCleaned(std::string_view(reinterpret_cast<const char*>(data), size));
      break;
  }
  return 0;
}
