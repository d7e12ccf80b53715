#pragma once
// The file list as JSON, for other web front ends. Layout (UTF-8, one area
// and one file per line):
//
//   {"board":"<Origin text>","date":"2026-12-16","areas":[
//   {"number":1,"tag":"UTILS","description":"Utilities","files":[
//   {"name":"ARC.EXE","size":1023,"date":"1994-04-02","counter":12,
//    "description":["Archiver for DOS","continuation line"],
//    "file":"arc.exe","url":"https://bbs.example.org/utils/arc.exe"},
//   ...]},
//   ...]}
//
// "size" is in bytes, "counter" the download counter or null, "description"
// the whole description followed by its continuation lines, "file" the
// name as it is on disk, "url" the download link (null when the area has no
// download address, web_addresses.h). Areas come in
// the order of the all-files list; an area without listed files is left
// out, as it is there.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/replaced_file.h"
#include "scan/listed_file_sink.h"
#include "weblist/web_page_info.h"

namespace heraldo {

class JsonList final : public ListedFileSink {
 public:
  using DownloadUrl = std::function<std::optional<std::string>(const AreaRecord&)>;
  explicit JsonList(WebPageInfo info, DownloadUrl downloadUrl = {})
      : info_(std::move(info)), downloadUrl_(std::move(downloadUrl)) {}

  // Starts the list under a temporary name beside `boardPath`.
  bool open(std::string_view boardPath);
  // Why open() failed (system_error.h).
  int error() const { return out_.error(); }
  void beginArea(const AreaRecord& area) override;
  void file(const ListedFile& file) override;
  void endArea(std::uint32_t files, std::uint32_t sizeKb) override;
  // Closes the JSON and puts the file in place. False when the file could
  // not be written whole (the earlier file of that name is then kept).
  bool finish();

 private:
  void flushIfFull();

  WebPageInfo info_;
  DownloadUrl downloadUrl_;
  std::optional<std::string> areaUrl_;
  ReplacedFile out_;
  std::string buffer_;
  AreaRecord area_;        // the area being scanned
  bool areaOpen_ = false;  // its opening is written (it has a file)
  bool anyArea_ = false;
  bool firstFile_ = true;
};

}  // namespace heraldo
