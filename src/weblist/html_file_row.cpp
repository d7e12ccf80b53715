/*
 * Turns one listed file into a table row for the pages and into an entry for the search index.
 * Both take the name from shownName(), so a hit and its row read alike, and both separate their
 * fields by tabs, on which the page scripts split them. Text of the board is escaped for its
 * target: as HTML in a row, as a JSON string in an entry.
 */
#include "weblist/html_file_row.h"

#include <algorithm>

#include "weblist/html_text.h"
#include "weblist/json_text.h"
#include "weblist/web_addresses.h"
#include "weblist/web_values.h"

namespace heraldo {
namespace {

bool linked(const FileRowPlace& place) { return place.downloadUrl && place.downloadUrl->has_value(); }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `idName` (a row id after "f<area>-") is `name` in lower case.
bool isLowerCaseOf(std::string_view idName, std::string_view name) {
  if (idName.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (idName[i] != lowerAscii(name[i])) return false;
  return true;
}

void appendWithoutTabs(std::string& out, std::string_view text) {
  // Each round copies the text before a tab and drops the tab from the view, so no tab of a name
  // or description can shift the entry's fields.
  for (std::size_t tab; (tab = text.find('\t')) != std::string_view::npos; text.remove_prefix(tab + 1)) {
    out.append(text.substr(0, tab));
    out += ' ';
  }
  out.append(text);
}

}  // namespace

std::string_view shownName(const ListedFile& file, const FileRowPlace& place) {
  // An empty disk name falls back to the listed one. The result is a view, valid only as long as
  // the file's text.
  return linked(place) && !file.diskName.empty() ? file.diskName : file.name;
}

void appendFileRow(std::string& out, const ListedFile& file, const FileRowPlace& place, std::string_view rowId) {
  out += "<tr";
  if (!rowId.empty()) {
    out += " id=\"";
    out += rowId;
    out += '"';
  }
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
  out += "\t<td>";
  out += readableSize(file.size);
  out += "\t<td>";
  out += isoDate(file.dosDate);
  if (file.recent) out += " <span class=\"nw\">new</span>";
  out += "\t<td>";
  // With counters on, a file without a count still gets its empty cell, so that the description
  // stays in the fifth column.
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

void appendSearchEntry(std::string& out, std::size_t areaIndex, const ListedFile& file, const FileRowPlace& place,
                       std::string_view rowId) {
  const std::string_view name = shownName(file, place);
  std::string fields;
  fields.reserve(256);
  appendWithoutTabs(fields, name);
  fields += '\t';
  appendWithoutTabs(fields, file.description);
  for (std::string_view line : file.continuation) {
    fields += ' ';
    appendWithoutTabs(fields, line);
  }
  fields += '\t';
  if (file.recent) fields += '1';
  // "f12-readme.txt" leaves "readme.txt". Without a '-', npos + 1 wraps to 0 and the whole id
  // stays.
  const std::string_view idName = rowId.substr(std::min(rowId.find('-') + 1, rowId.size()));
  if (!isLowerCaseOf(idName, name)) {
    fields += '\t';
    fields += idName;
  }
  out += std::to_string(areaIndex);
  out += ',';
  appendJsonString(out, fields);
  out += ",\n";
}

}  // namespace heraldo
