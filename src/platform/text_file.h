#pragma once
// Text files as the board's systems know them: lines read alike whether they
// end in LF or CR LF, Ctrl-Z ends the file; lines written end in CR LF.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace heraldo {

// Reads in large blocks: lists and section files of a large board run to
// tens of megabytes.
class TextReader {
 public:
  explicit TextReader(std::size_t blockSize = 64 * 1024) : block_(blockSize) {}
  explicit TextReader(std::string_view boardPath) : block_(64 * 1024) { open(boardPath); }
  ~TextReader() { close(); }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool open(std::string_view boardPath);
  bool isOpen() const { return file_ != nullptr; }
  // The next line without its line end, however long. False once nothing is
  // left (end of file, a Ctrl-Z byte, or a read error).
  bool readLine(std::string& line);
  void close();

 private:
  // Reads the next block, cut at a Ctrl-Z; false when nothing more came.
  bool readBlock();

  std::FILE* file_ = nullptr;
  std::vector<char> block_;
  std::size_t next_ = 0;  // first byte of the block not yet handed out
  std::size_t end_ = 0;   // end of the bytes read into the block
  bool ended_ = false;    // end of file or Ctrl-Z seen: no more blocks
};

class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter() { close(); }
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates the file or empties an existing one.
  bool create(std::string_view boardPath);
  // Creates the file as a work file of the program's own (see work_file.h):
  // whatever was at the name is removed, a planted link is never followed.
  bool createWorkFile(std::string_view boardPath);
  // Opens for appending, creating the file when missing.
  bool openAppend(std::string_view boardPath);
  bool isOpen() const { return file_ != nullptr; }

  // Writes text; each '\n' in it becomes CR LF.
  void write(std::string_view text);
  void writeLine(std::string_view text) {
    write(text);
    write("\n");
  }
  // True once any write or the final flush failed.
  bool failed() const { return failed_; }
  // Flushes and closes; false when anything written was lost.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

// Whole-file helpers for small files.
bool readWholeFile(std::string_view boardPath, std::string& contents);

}  // namespace heraldo
