#include "platform/archive_member.h"

#include <archive.h>
#include <archive_entry.h>
#include <iconv.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/interrupted_call.h"

namespace heraldo {
namespace {

using SupportCall = int (*)(struct archive*);

// The archive formats read: every one the library has except mtree, which
// is a list of host paths whose contents it would open, and raw, which
// takes any bytes at all (a text file would pass as an archive).
constexpr SupportCall kFormats[] = {
    archive_read_support_format_7zip, archive_read_support_format_ar,
    archive_read_support_format_cab,  archive_read_support_format_cpio,
    archive_read_support_format_iso9660, archive_read_support_format_lha,
    archive_read_support_format_rar,  archive_read_support_format_rar5,
    archive_read_support_format_tar,  archive_read_support_format_warc,
    archive_read_support_format_xar,  archive_read_support_format_zip,
};

constexpr SupportCall kFilters[] = {
    archive_read_support_filter_bzip2, archive_read_support_filter_compress,
    archive_read_support_filter_grzip, archive_read_support_filter_gzip,
    archive_read_support_filter_lrzip, archive_read_support_filter_lz4,
    archive_read_support_filter_lzip,  archive_read_support_filter_lzma,
    archive_read_support_filter_lzop,  archive_read_support_filter_rpm,
    archive_read_support_filter_uu,    archive_read_support_filter_xz,
    archive_read_support_filter_zstd,
};

// The compression filters the library decodes itself. One it would hand to
// an outside program (it says so with a warning) is left out: the reader
// starts no program.
const std::vector<SupportCall>& builtInFilters() {
  static const std::vector<SupportCall> filters = [] {
    std::vector<SupportCall> kept;
    for (SupportCall filter : kFilters) {
      struct archive* probe = archive_read_new();
      if (!probe) break;
      if (filter(probe) == ARCHIVE_OK) kept.push_back(filter);
      archive_read_free(probe);
    }
    return kept;
  }();
  return filters;
}

// A character set converter open until the process ends.
class KeptConverter {
 public:
  KeptConverter(const char* to, const char* from) : converter_(::iconv_open(to, from)) {}
  ~KeptConverter() {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) ::iconv_close(converter_);
  }
  KeptConverter(const KeptConverter&) = delete;
  KeptConverter& operator=(const KeptConverter&) = delete;

 private:
  iconv_t converter_;
};

// An archive object that reads the formats above; null when out of memory.
struct archive* newReader() {
  struct archive* a = archive_read_new();
  if (!a) return nullptr;
  for (SupportCall format : kFormats) format(a);
  for (SupportCall filter : builtInFilters()) filter(a);
  return a;
}

std::string capText(std::size_t cap) {
  if (cap % 1024 == 0) return std::to_string(cap / 1024) + " KiB";
  return std::to_string(cap) + " bytes";
}

MemberResult failed(std::string why) { return {MemberOutcome::Failed, {}, std::move(why)}; }

MemberResult libraryFailure(struct archive* a, std::string_view what) {
  if (archive_errno(a) == ENOMEM) return failed("the archive reader ran out of memory");
  const char* message = archive_error_string(a);
  std::string why(what);
  if (message && *message) why += std::string(" (") + message + ")";
  return failed(why);
}

bool isPlainFile(struct archive_entry* entry) {
  return archive_entry_filetype(entry) == AE_IFREG && !archive_entry_hardlink(entry) &&
         !archive_entry_symlink(entry);
}

// The current member's bytes, at most `cap` of them.
MemberResult readMember(struct archive* a, struct archive_entry* entry, std::size_t cap) {
  if (archive_entry_is_encrypted(entry)) return failed("the description is encrypted");
  const std::string tooLong = "the description is longer than " + capText(cap);
  if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > 0 &&
      static_cast<std::uint64_t>(archive_entry_size(entry)) > cap) {
    return failed(tooLong);
  }
  MemberResult found{MemberOutcome::Found, {}, {}};
  char buffer[16384];
  for (;;) {
    // One byte beyond the cap tells a member that is too long.
    const std::size_t room = cap + 1 - found.text.size();
    const la_ssize_t got = archive_read_data(a, buffer, room < sizeof buffer ? room : sizeof buffer);
    if (got == 0) return found;
    if (got < 0) return libraryFailure(a, "the description cannot be unpacked");
    found.text.append(buffer, static_cast<std::size_t>(got));
    if (found.text.size() > cap) return failed(tooLong);
  }
}

// Walks the members; FILE_ID.DIZ ends the walk, a DESC.SDI is kept until the
// end in case a FILE_ID.DIZ follows.
MemberResult findDescription(struct archive* a, std::size_t cap) {
  MemberResult fallback{MemberOutcome::NoMember, {}, {}};
  bool fallbackTaken = false;
  int retries = 0;
  for (std::size_t members = 0;; ++members) {
    struct archive_entry* entry = nullptr;
    const int status = archive_read_next_header(a, &entry);
    if (status == ARCHIVE_EOF) break;
    if (status == ARCHIVE_RETRY && ++retries < 16) continue;
    if (status < ARCHIVE_WARN) {
      if (members == 0 && archive_format(a) == 0) return {MemberOutcome::NotArchive, {}, {}};
      if (archive_read_has_encrypted_entries(a) > 0) return failed("the archive is encrypted");
      return libraryFailure(a, "the archive is damaged");
    }
    const char* name = archive_entry_pathname(entry);
    if (!name) name = archive_entry_pathname_utf8(entry);
    const int rank = name ? descriptionMemberRank(name) : 0;
    if (rank == 0 || !isPlainFile(entry) || (rank == 2 && fallbackTaken)) continue;
    MemberResult member = readMember(a, entry, cap);
    if (rank == 1) return member;
    fallback = std::move(member);
    fallbackTaken = true;
  }
  return fallback;
}

// The archive bytes from a descriptor: read(2) into a buffer, skips and
// seeks with lseek(2) (on a pipe they fail and the library reads through).
struct DescriptorSource {
  int fd;
  off_t end;
  char buffer[65536];
};

la_ssize_t readSource(struct archive*, void* data, const void** block) {
  auto* source = static_cast<DescriptorSource*>(data);
  *block = source->buffer;
  const ssize_t got =
      retryInterrupted([&] { return ::read(source->fd, source->buffer, sizeof source->buffer); });
  return got;
}

la_int64_t skipSource(struct archive*, void* data, la_int64_t request) {
  auto* source = static_cast<DescriptorSource*>(data);
  const off_t here = ::lseek(source->fd, 0, SEEK_CUR);
  if (here < 0 || request <= 0) return 0;
  // Never beyond the end: the library then knows the archive is short.
  const la_int64_t room = source->end > here ? source->end - here : 0;
  const la_int64_t step = request < room ? request : room;
  return ::lseek(source->fd, static_cast<off_t>(step), SEEK_CUR) < 0 ? 0 : step;
}

la_int64_t seekSource(struct archive*, void* data, la_int64_t offset, int whence) {
  auto* source = static_cast<DescriptorSource*>(data);
  const off_t at = ::lseek(source->fd, static_cast<off_t>(offset), whence);
  return at < 0 ? ARCHIVE_FATAL : at;
}

MemberResult readOpened(struct archive* a, int opened, std::size_t cap) {
  // Opening finds the archive's format. When no reader knows the bytes the
  // library says so with EILSEQ (its own name for that number is private).
  MemberResult result = opened == ARCHIVE_OK ? findDescription(a, cap)
                        : archive_format(a) == 0 && archive_errno(a) == EILSEQ
                            ? MemberResult{MemberOutcome::NotArchive, {}, {}}
                            : libraryFailure(a, "the archive cannot be read");
  archive_read_free(a);
  return result;
}

}  // namespace

void prepareDescriptionReading() {
  // The first converter opened reads the table. The formats' names are
  // UTF-8 (built into the C library) or UTF-16 (7z, RAR, Joliet), whose
  // module is loaded here and stays loaded while this converter is open:
  // it is kept for the life of the process.
  static const KeptConverter utf16("UTF-8", "UTF-16LE");
  // Found once here rather than in every child.
  builtInFilters();
}

int descriptionMemberRank(const char* pathname) {
  std::string_view name(pathname);
  if (name.substr(0, 2) == "./") name.remove_prefix(2);
  if (equalsIgnoringCase(name, "FILE_ID.DIZ")) return 1;
  if (equalsIgnoringCase(name, "DESC.SDI")) return 2;
  return 0;
}

MemberResult readDescriptionMember(int fd, std::size_t cap) {
  struct archive* a = newReader();
  if (!a) return failed("the archive reader ran out of memory");
  auto source = std::make_unique<DescriptorSource>();
  source->fd = fd;
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  source->end = start < 0 ? -1 : ::lseek(fd, 0, SEEK_END);
  if (start >= 0) ::lseek(fd, start, SEEK_SET);
  archive_read_set_callback_data(a, source.get());
  archive_read_set_read_callback(a, readSource);
  if (start >= 0 && source->end >= 0) {
    archive_read_set_skip_callback(a, skipSource);
    archive_read_set_seek_callback(a, seekSource);
  }
  return readOpened(a, archive_read_open1(a), cap);
}

MemberResult readDescriptionMember(const void* data, std::size_t size, std::size_t cap) {
  struct archive* a = newReader();
  if (!a) return failed("the archive reader ran out of memory");
  return readOpened(a, archive_read_open_memory(a, data, size), cap);
}

}  // namespace heraldo
