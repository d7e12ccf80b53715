#include "weblist/web_addresses.h"

namespace heraldo {

std::string_view pageFileName(std::string_view boardPath) {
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

std::string fileRowId(std::int16_t areaNumber, std::string_view fileName) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "f" + std::to_string(areaNumber) + "-";
  for (char raw : fileName) {
    char c = raw >= 'A' && raw <= 'Z' ? static_cast<char>(raw - 'A' + 'a') : raw;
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
