#include "search/occurrence_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "search/chunked_bytes.h"
#include "search/list_line_reader.h"

namespace heraldo {
namespace {

// The occurrence found once for many lines is, line by line, the one a
// look at the line alone finds: also where an occurrence runs over a line
// end or a piece boundary, and whatever blocks the list is read in.
TEST(OccurrenceScan, AgreesWithALookAtEachLineAlone) {
  const std::string alphabet = "dDoOm \r\n";
  std::uint32_t seed = 2024;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (const char* text : {"doom", "d", "o\r\nd", "m d"}) {
    const TextFinder finder(text, false);
    for (int n = 0; n < 200; ++n) {
      std::string bytes(next() % 400, ' ');
      for (char& c : bytes) c = alphabet[next() % alphabet.size()];
      if (n % 4 == 0) bytes.insert(next() % (bytes.size() + 1), std::string(200, 'D') + "oom");
      for (std::size_t block : {3, 64, 4096}) {
        ListText listText(chunkedBytes(bytes, 5), block);
        ListLineReader list(listText);
        OccurrenceScan scan(finder);
        std::string_view line;
        while (list.next(line)) {
          EXPECT_EQ(scan.firstIn(line, list.readFrom(line), list.generation()), finder.find(line))
              << text << " in [" << line << "], blocks of " << block;
        }
      }
    }
  }
}

}  // namespace
}  // namespace heraldo
