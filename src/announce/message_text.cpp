/*
 * Builds a group's announcement texts in two steps: readGroupText gathers the fixed blocks and
 * only measures the section file, then announcementTexts uses that size to choose between one
 * whole text and several parts. The section file is read again whenever its entries are needed, so
 * it must stay unchanged between these passes for the size and the part count to hold.
 */
#include "announce/message_text.h"

#include "announce/announce_split.h"
#include "announce/section_file.h"
#include "announce/text_blocks.h"

namespace heraldo {
namespace {

// The section file's blocks for parts of `room` bytes, each handed to
// `emit`; the file is read once for every call.
void splitSection(const GroupText& group, std::size_t room, const std::function<void(std::string)>& emit) {
  BlockSplitter splitter(room, emit);
  forEachSectionUnit(group.sectionPath, [&splitter](const SectionUnit& unit, const std::string& areaHeader) {
    splitter.unit(unit, areaHeader);
  });
  splitter.end();
}

}  // namespace

GroupText readGroupText(const GroupConfig& group, std::string_view sectionFilePath,
                        std::uint32_t newFiles, std::uint32_t sizeKb) {
  GroupText text;
  text.headerBlock = copyFileBlock(group.header);
  text.sectionPath = std::string(sectionFilePath);
  std::size_t size = 0;
  text.haveSection = forEachSectionUnit(sectionFilePath, [&size](const SectionUnit& unit, const std::string&) {
    size += unit.size();
  });
  // The extra byte is the CR that closes the file block, so units of 500 bytes in total count as
  // 501; without a readable section file the block takes nothing.
  text.fileBlockSize = text.haveSection ? size + 1 : 0;
  text.totals = totalsLine(sizeKb, newFiles);
  text.footerBlock = copyFileBlock(group.footer);
  return text;
}

bool announcementTexts(const GroupText& group, std::string_view origin, const FidoAddress& address,
                       const AnnouncementPart& emit) {
  constexpr std::size_t limit = kMaxMessageText;
  const std::string closing = tearline() + originLine(origin, address);
  const std::size_t wholeSize =
      group.headerBlock.size() + group.fileBlockSize + group.totals.size() + group.footerBlock.size() + closing.size();
  if (wholeSize <= limit) {
    std::string whole = group.headerBlock;
    if (group.haveSection) {
      forEachSectionUnit(group.sectionPath, [&whole](const SectionUnit& unit, const std::string&) {
        whole += unit.opening + unit.entry;
      });
      whole += '\r';  // the closing empty line of the copy
    }
    whole += group.totals + group.footerBlock + closing;
    return emit(whole, 1, 1);
  }

  std::string header = group.headerBlock;
  std::string footer = group.footerBlock;
  // Measured anew at each call, because header and footer may be cut below and the room for
  // entries must reflect the shortened blocks.
  auto frameSize = [&] { return header.size() + group.totals.size() + footer.size() + closing.size(); };
  if (frameSize() + kMinEntryRoom > limit) {
    header = cutBlock(header, kMaxFrameBlock);
    footer = cutBlock(footer, kMaxFrameBlock);
  }
  if (!group.haveSection) return emit(header + group.totals + footer + closing, 1, 1);

  // Once to count the parts (their subjects carry the number), once to
  // hand them over.
  const std::size_t room = limit - frameSize();
  std::size_t parts = 0;
  splitSection(group, room, [&parts](std::string) { ++parts; });
  std::size_t part = 0;
  bool going = true;
  // A refusal from emit does not halt the splitter: the rest of the section is still read, but the
  // flag keeps later blocks from being handed over.
  splitSection(group, room, [&](std::string block) {
    if (going) going = emit(header + block + group.totals + footer + closing, ++part, parts);
  });
  return going;
}

}  // namespace heraldo
