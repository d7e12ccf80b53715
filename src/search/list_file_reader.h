#pragma once
// The all-files list file read in large blocks. It gives exactly the lines
// that TextReader gives (a line ends at LF, a CR right before the LF is
// dropped, a Ctrl-Z byte ends the file, a last line without LF still
// counts), without a library call per byte: a list of a large board runs to
// tens of megabytes and the search reads all of it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/binary_file.h"

namespace heraldo {

class ListFileReader {
 public:
  explicit ListFileReader(std::size_t blockSize = 64 * 1024) : block_(blockSize) {}

  bool open(std::string_view boardPath);
  // The next line without its line end, however long. False once nothing is
  // left.
  bool readLine(std::string& line);

 private:
  // Reads the next block, cut at a Ctrl-Z; false when nothing more came.
  bool readBlock();

  BinaryFile file_;
  std::vector<char> block_;
  std::size_t next_ = 0;  // first byte of the block not yet handed out
  std::size_t end_ = 0;   // end of the bytes read into the block
  bool ended_ = false;    // end of file or Ctrl-Z seen: no more blocks
};

}  // namespace heraldo
