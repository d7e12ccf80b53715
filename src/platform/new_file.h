#pragma once
// A new file that appears under its name complete or not at all: its bytes
// are written and made durable under no name (or a hidden temporary one),
// and only then is it linked to its final name, which never replaces an
// existing file. A process killed before the link leaves no file behind
// (with the hidden temporary name: only that name, which no reader takes
// for a message).
#include <cstddef>
#include <string>
#include <string_view>

namespace heraldo {

class NewFile {
 public:
  // How the file comes to its name. Automatic tries them in this order and
  // falls back as the file system requires; the others are for tests.
  enum class Method {
    Automatic,
    Unnamed,         // an unnamed file in the directory, linked by its descriptor
    HiddenTemporary, // a temporary name (temporary_file.h), hard-linked, then removed
    CopyExclusive,   // the final name created exclusively and the bytes copied in;
                     // for file systems without hard links (a kill can leave it short)
  };

  NewFile() = default;
  ~NewFile() { discard(); }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Opens an empty new file in the directory. On failure `error` holds the
  // system's error number.
  bool open(std::string_view boardDir, int& error, Method method = Method::Automatic);
  bool isOpen() const { return fd_ >= 0; }
  // Appends bytes; false when any were lost.
  bool write(const void* data, std::size_t n);

  enum class LinkResult { Linked, NameTaken, Failed };
  // Makes the bytes durable, then gives the file `name` inside the directory
  // (so that after a power failure the name never shows unwritten bytes).
  // NameTaken when that name exists already (nothing is changed then and the
  // file may be linked under another name). After Linked the object is done.
  LinkResult linkAs(std::string_view name, int& error);

  // Forgets the file: it disappears (its temporary name is removed).
  void discard();

 private:
  LinkResult copyToExclusive(const std::string& target, int& error);

  std::string dir_;
  std::string tempPath_;  // the hidden temporary name, when one is used
  int fd_ = -1;
  bool allowCopy_ = true;
  bool copyOnly_ = false;
};

}  // namespace heraldo
