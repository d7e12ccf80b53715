#include "platform/archive_description.h"
#include "scan/archive_description_text.h"
#include "scan/description_import.h"

namespace heraldo {

// The member is read in the sandboxed reader, and its text cleaned; a
// member that cleans to nothing is no description.
ArchiveText archiveTextOf(const std::string& hostPath) {
  ArchiveDescription read = readArchiveDescription(hostPath);
  ArchiveText text;
  switch (read.outcome) {
    case DescriptionOutcome::Found:
      text.lines = cleanArchiveDescription(read.text);
      if (!text.lines.empty()) text.outcome = ArchiveText::Outcome::Found;
      break;
    case DescriptionOutcome::NoDescription:
      break;
    case DescriptionOutcome::Failed:
      text.outcome = ArchiveText::Outcome::Failed;
      text.why = read.why;
      break;
  }
  return text;
}

}  // namespace heraldo
