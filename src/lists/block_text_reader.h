#pragma once
// Lines of a text file read in large blocks: the lines TextReader gives (a
// line ends at LF, a CR right before the LF is dropped, a Ctrl-Z byte ends the
// file, a last line without LF still counts), without a library call per
// byte. Section files of a large board run to tens of megabytes, and each is
// read once per group pass.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/binary_file.h"

namespace heraldo {

class BlockTextReader {
 public:
  explicit BlockTextReader(std::size_t blockSize = 64 * 1024) : blockSize_(blockSize) {}

  bool open(std::string_view boardPath);
  // The next line without its line end, however long; it stays valid until
  // the next call. False once nothing is left.
  bool readLine(std::string_view& line);

 private:
  // Appends the next block, cut at a Ctrl-Z; false when nothing more came.
  bool readBlock();

  const std::size_t blockSize_;
  BinaryFile file_;
  std::string data_;            // bytes read and not yet handed out, from start_ on
  std::size_t start_ = 0;       // start of the next line in data_
  std::size_t searchFrom_ = 0;  // bytes before this hold no LF of the next line
  bool ended_ = false;          // end of file or Ctrl-Z seen: no more blocks
};

}  // namespace heraldo
