#include "weblist/html_file_row.h"

#include "weblist/html_text.h"
#include "weblist/json_text.h"
#include "weblist/web_addresses.h"
#include "weblist/web_values.h"

namespace heraldo {
namespace {

bool linked(const FileRowPlace& place) { return place.downloadUrl && place.downloadUrl->has_value(); }

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void appendWithoutTabs(std::string& out, std::string_view text) {
  for (char c : text) out += c == '\t' ? ' ' : c;
}

}  // namespace

std::string_view shownName(const ListedFile& file, const FileRowPlace& place) {
  return linked(place) && !file.diskName.empty() ? file.diskName : file.name;
}

void appendFileRow(std::string& out, const ListedFile& file, const FileRowPlace& place, bool withId) {
  out += "<tr";
  if (withId) out += " id=\"" + fileRowId(place.areaNumber, file.name) + "\"";
  if (file.recent) out += " class=\"new\"";
  out += "><td>";
  const std::string_view name = shownName(file, place);
  if (linked(place)) {
    // The address is ASCII without quotes (the configuration refuses
    // others); the escaping still covers its '&'.
    out += "<a href=\"";
    appendHtmlText(out, **place.downloadUrl);
    out += "/" + percentEncoded(name) + "\">";
    appendHtmlCellText(out, name);
    out += "</a>";
  } else {
    appendHtmlCellText(out, name);
  }
  out += "\t<td>" + readableSize(file.size) + "\t<td>" + isoDate(file.dosDate);
  if (file.recent) out += " <span class=\"nw\">new</span>";
  out += "\t<td>";
  if (place.counters) {
    if (file.counter) out += std::to_string(*file.counter);
    out += "\t<td>";
  }
  appendHtmlCellText(out, file.description);
  for (std::string_view line : file.continuation) {
    out += "<br>";
    appendHtmlCellText(out, line);
  }
  out += '\n';
}

void appendSearchEntry(std::string& out, std::size_t areaIndex, const ListedFile& file, const FileRowPlace& place) {
  const std::string_view name = shownName(file, place);
  std::string fields;
  appendWithoutTabs(fields, name);
  fields += '\t';
  appendWithoutTabs(fields, file.description);
  for (std::string_view line : file.continuation) {
    fields += ' ';
    appendWithoutTabs(fields, line);
  }
  fields += '\t' + readableSize(file.size) + '\t' + isoDate(file.dosDate) + '\t';
  if (file.recent) fields += '1';
  const std::string prefix = "f" + std::to_string(place.areaNumber) + "-";
  const std::string id = fileRowId(place.areaNumber, file.name);
  if (id != prefix + lowerAscii(name)) fields += '\t' + id.substr(prefix.size());
  out += std::to_string(areaIndex) + ",";
  appendJsonString(out, fields);
  out += ",\n";
}

}  // namespace heraldo
