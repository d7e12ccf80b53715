#include "announce/message_text.h"

#include "announce/announce_split.h"
#include "announce/text_blocks.h"

namespace heraldo {

GroupText readGroupText(const GroupConfig& group, std::string_view sectionFilePath,
                        std::uint32_t newFiles, std::uint32_t sizeKb) {
  GroupText text;
  text.headerBlock = copyFileBlock(group.header);
  text.haveSection = readSectionFile(sectionFilePath, text.section);
  text.totals = totalsLine(sizeKb, newFiles);
  text.footerBlock = copyFileBlock(group.footer);
  return text;
}

std::vector<std::string> announcementTexts(const GroupText& group, std::string_view origin,
                                           const FidoAddress& address) {
  constexpr std::size_t limit = kMaxMessageText;
  const std::string closing = tearline() + originLine(origin, address);
  std::string fileBlock = group.haveSection ? group.section.wholeBlock() : std::string();
  std::string whole = group.headerBlock + fileBlock + group.totals + group.footerBlock + closing;
  if (whole.size() <= limit) return {whole};

  std::string header = group.headerBlock;
  std::string footer = group.footerBlock;
  auto frameSize = [&] { return header.size() + group.totals.size() + footer.size() + closing.size(); };
  if (frameSize() + kMinEntryRoom > limit) {
    header = cutBlock(header, kMaxFrameBlock);
    footer = cutBlock(footer, kMaxFrameBlock);
  }
  if (!group.haveSection) return {header + group.totals + footer + closing};

  std::vector<std::string> texts;
  for (const std::string& block : splitFileBlocks(group.section, limit - frameSize()))
    texts.push_back(header + block + group.totals + footer + closing);
  return texts;
}

}  // namespace heraldo
