#pragma once
// An area's snapshot opened for an announce scan: read once into an index
// of known files, then appended to. The index stays current with every
// record appended, so a later entry of the same scan sees earlier ones.
#include <cstddef>
#include <string>

#include "platform/binary_file.h"
#include "platform/system_error.h"
#include "formats/snapshot_record.h"
#include "scan/known_files.h"

namespace heraldo {

// Why a snapshot could not be written, for its message: the system's reason,
// or, when a write was only cut short (the system names none), a full disk.
inline std::string snapshotFailureText(int error) {
  return error != 0 ? std::string(errorText(error)) : "a write was cut short; disk full?";
}

class SnapshotFile {
 public:
  // Opens the file for reading and appending, creating it empty when
  // missing, and reads all of its whole records (bytes after the last
  // whole record, left by an append that was cut short, are no record and
  // are written over). False when it can be neither opened nor created,
  // cannot be read, or is damaged (see damaged()).
  bool open(const std::string& boardPath);
  // The last open() found a record that no run ever wrote: reading it as a
  // snapshot would take every file of the area for new.
  bool damaged() const { return damaged_; }
  // Why the last open() could not open the file (system_error.h): a FIFO
  // or directory at the name is refused, never read as an empty snapshot.
  int error() const { return file_.error(); }
  // The known test (known_files.h) over the records read and appended.
  bool knows(const SnapshotRecord& file) const { return known_.knows(file); }
  // The same for a file found in the area, by its whole name: long names
  // are known in the hashed form and in the form earlier versions wrote.
  bool knowsFound(const FoundFile& file) const { return known_.knowsFound(file); }
  // Appends right after the last whole record, so a damaged tail never
  // shifts later records. False when the write failed.
  bool append(const SnapshotRecord& record);
  // Makes what was appended durable; false when anything was lost.
  bool sync() { return file_.sync(); }
  // Flushes and closes; false when anything appended was lost.
  bool close();

  std::size_t recordCount() const { return recordCount_; }

 private:
  BinaryFile file_;
  std::size_t recordCount_ = 0;
  bool atAppendPosition_ = false;
  bool damaged_ = false;
  KnownFiles known_;
};

}  // namespace heraldo
