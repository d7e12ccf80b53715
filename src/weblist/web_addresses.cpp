/*
 * Derives page names, row ids and download addresses by string work, keeping no state between
 * calls. areaDownloadUrl() brings directories into a common form to compare them, and prefers a
 * configured address to one built from the base address and the directory's name on disk.
 */
#include "weblist/web_addresses.h"

#include "formats/area_directory.h"
#include "platform/host_path.h"

namespace heraldo {

std::string_view pageFileName(std::string_view boardPath) {
  // The colon counts as a separator too, so "D:FILES.HTM" gives "FILES.HTM". A path that ends in a
  // separator gives an empty name.
  const std::size_t slash = boardPath.find_last_of("\\/:");
  return slash == std::string_view::npos ? boardPath : boardPath.substr(slash + 1);
}

std::string areaPageName(std::string_view indexPageName, std::int16_t areaNumber, bool areaPages) {
  if (!areaPages) return std::string(indexPageName);
  const std::size_t dot = indexPageName.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? indexPageName : indexPageName.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view{} : indexPageName.substr(dot);
  return std::string(stem) + "-" + std::to_string(areaNumber) + std::string(extension);
}

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// A directory for comparing: '/' for every '\\', ASCII lower case, one
// separator at its end.
std::string comparableDirectory(std::string_view directory) {
  std::string out;
  for (char c : directory) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    out += c;
  }
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

// Separators at the end go first, since pageFileName() would find nothing behind them.
// "D:\FILES\UTILS\" gives "UTILS", while "D:\" shrinks to "D:" and gives an empty name.
std::string_view lastComponent(std::string_view directory) {
  while (!directory.empty() && (directory.back() == '\\' || directory.back() == '/')) directory.remove_suffix(1);
  return pageFileName(directory);
}

}  // namespace

std::string percentEncoded(std::string_view name) {
  std::string out;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += c;
    } else {
      // char may be signed, and a negative value would index outside the digit table. 0x81 splits
      // into 8 and 1 and becomes "%81".
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kUpperHex[byte >> 4];
      out += kUpperHex[byte & 15];
    }
  }
  return out;
}

std::optional<std::string> areaDownloadUrl(const Config& config, const AreaRecord& area) {
  const std::string directory = areaDirectory(area, config.loradir);
  const std::string wanted = comparableDirectory(directory);
  const std::string given = comparableDirectory(area.downloadPath);
  std::optional<std::string> url;
  for (const WebAreaUrl& line : config.webAreaUrls) {
    const std::string configured = comparableDirectory(line.directory);
    // The area's path matches either resolved against LoraDir or as it is written in the record.
    // The loop runs on after a match, so the last matching line decides.
    if (configured == wanted || configured == given) url = line.url;
  }
  if (url || config.webBaseUrl.empty()) return url;
  // The directory's name as it is on disk, as the web server shows it.
  const std::string onDisk = hostPath(directory);
  const std::string_view component = lastComponent(onDisk);
  // A root directory has no name to append, so the base address stands alone.
  if (component.empty()) return config.webBaseUrl;
  return config.webBaseUrl + "/" + percentEncoded(component);
}

std::string fileRowId(std::int16_t areaNumber, std::string_view fileName) {
  std::string id = "f" + std::to_string(areaNumber) + "-";
  for (char raw : fileName) {
    char c = raw >= 'A' && raw <= 'Z' ? static_cast<char>(raw - 'A' + 'a') : raw;
    // '_' is not plain here, because it marks an escape: "A_20" becomes "a_5f20" and "A " becomes
    // "a_20". Were it copied as it is, both would end up as "a_20".
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    if (plain) {
      id += c;
    } else {
      const auto byte = static_cast<unsigned char>(c);
      id += '_';
      id += kHex[byte >> 4];
      id += kHex[byte & 15];
    }
  }
  return id;
}

}  // namespace heraldo
