#pragma once
// Text files as the board's systems know them: a line ends at LF, CR LF or
// a lone CR (files made on DOS, OS/2, POSIX and old Macintosh systems read
// alike); Ctrl-Z ends the file; lines written end in CR LF.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace heraldo {

// Far above any real line, and a bound on the memory a line can take.
inline constexpr std::size_t kMaxTextLine = 1024 * 1024;

// Why a text input could not be read (to the end).
enum class TextProblem {
  None,
  CannotOpen,      // missing, or no access
  NotRegularFile,  // a directory, device or pipe: refused unread
  LineTooLong,     // a line of more than kMaxTextLine bytes
  ReadFailed,      // the system reported an error while reading
};

// Reads in large blocks: lists and section files of a large board run to
// tens of megabytes.
class TextReader {
 public:
  explicit TextReader(std::size_t blockSize = 64 * 1024) : block_(blockSize) {}
  explicit TextReader(std::string_view boardPath) : block_(64 * 1024) { open(boardPath); }
  ~TextReader() { close(); }
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // False when the file cannot be opened or is not a regular file (see
  // problem()); a pipe or device is never waited on.
  bool open(std::string_view boardPath);
  bool isOpen() const { return file_ != nullptr; }
  // The next line without its line end. False once nothing is left (end of
  // file or a Ctrl-Z byte), or at a problem: a line longer than
  // kMaxTextLine or a read error.
  bool readLine(std::string& line);
  void close();

  TextProblem problem() const { return problem_; }
  // Why open() failed: the system's error number, or what the path is
  // (system_error.h); 0 after a successful open.
  int error() const { return error_; }
  // The path given to open(), for messages.
  const std::string& path() const { return path_; }
  // Lines handed out so far; at LineTooLong the long line is the next one.
  std::uint64_t linesRead() const { return linesRead_; }

 private:
  // Reads the next block, cut at a Ctrl-Z; false when nothing more came.
  bool readBlock();

  std::FILE* file_ = nullptr;
  std::vector<char> block_;
  std::size_t next_ = 0;  // first byte of the block not yet handed out
  std::size_t end_ = 0;   // end of the bytes read into the block
  bool ended_ = false;    // end of file or Ctrl-Z seen: no more blocks
  bool skipLf_ = false;   // the last line ended at a CR: an LF right after it belongs to it
  TextProblem problem_ = TextProblem::None;
  int error_ = 0;
  std::string path_;
  std::uint64_t linesRead_ = 0;
};

class ReplacedFile;

// A text file being written. One made by replace() takes the place of the
// old file only at close(); a writer dropped without close() (a run that
// stopped on a failure) leaves the old file as it was.
class TextWriter {
 public:
  TextWriter();
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // The opens take a regular file, or a character device such as /dev/null
  // that is written through; a FIFO, socket or directory is refused without
  // waiting, with error() saying what it is (system_error.h).
  //
  // Creates the file or empties an existing one.
  bool create(std::string_view boardPath);
  // Creates the file as a work file of the program's own (see work_file.h):
  // whatever was at the name is removed, a planted link is never followed.
  bool createWorkFile(std::string_view boardPath);
  // New contents for a file written whole: written beside it under a
  // temporary name, put in its place by close() (see replaced_file.h).
  bool replace(std::string_view boardPath);
  // Opens for appending, creating the file when missing.
  bool openAppend(std::string_view boardPath);
  bool isOpen() const { return file_ != nullptr || replaced_ != nullptr; }

  // Writes text; each '\n' in it becomes CR LF.
  void write(std::string_view text);
  void writeLine(std::string_view text) {
    write(text);
    write("\n");
  }
  // True once any write or the final flush failed.
  bool failed() const { return failed_; }
  // Why the last open failed: the system's error number, or what the path
  // is (system_error.h).
  int error() const { return error_; }
  // Flushes and closes (a replaced file takes its name now); false when
  // anything written was lost (a replaced file then keeps its old contents).
  bool close();
  // Closes without keeping anything of a replaced file's new contents.
  void discard();

 private:
  // A buffer larger than stdio's default: a long list or a search result
  // goes out in a few large writes.
  void useLargeBuffer();
  // Writes through the descriptor from now on; false (and closed) when -1
  // or no stream could be made of it.
  bool adopt(int fd);

  std::FILE* file_ = nullptr;
  std::unique_ptr<ReplacedFile> replaced_;
  bool failed_ = false;
  int error_ = 0;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace heraldo
