#pragma once
// The description an uploaded archive carries (FILE_ID.DIZ, or DESC.SDI),
// read without trusting the archive: the file is opened here, and decoded in
// a sandboxed child (sandboxed_child.h) that hands back at most the member
// cap through a pipe.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace heraldo {

struct ArchiveReadLimits {  // the defaults are the production values
  std::size_t memberCap = 64 * 1024;
  std::uint64_t memoryBytes = 256ull << 20;  // address space the reader may add
  unsigned cpuSeconds = 5;
  std::chrono::milliseconds wallTimeout{10000};
};

enum class DescriptionOutcome {
  Found,          // `text` holds the member's bytes, raw
  NoDescription,  // no archive, or an archive without a description member
  Failed,         // `why` says why there is none, for a line naming the file
};

struct ArchiveDescription {
  DescriptionOutcome outcome = DescriptionOutcome::NoDescription;
  std::string text;  // Found: at most memberCap bytes
  // Failed: a short sentence in plain ASCII ("the archive reader was stopped
  // after 10 s", "the description is encrypted").
  std::string why;
};

// The description of the regular file at host path `hostPath`. A path that
// is no regular file (a directory, a FIFO, a device) is no archive and is
// never waited on; a symbolic link is not followed.
ArchiveDescription readArchiveDescription(const std::string& hostPath,
                                          const ArchiveReadLimits& limits = {});

}  // namespace heraldo
