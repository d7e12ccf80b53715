/*
 * Reads the areas of an areas.toml. The whole text is collected and parsed first; then each
 * [[area]] table is checked, copied into the same area structure that the FILEAREA.CTL reader
 * fills, and turned into a record numbered by its place in the list. The first problem ends the
 * reading with an error that names the file and line, and no areas are returned.
 */
#include "areas/maximus3_toml.h"

// The TOML library reports a document it cannot read as a value, not as an
// exception, and is compiled into this file alone.
#define TOML_EXCEPTIONS 0
#define TOML_HEADER_ONLY 1
#include <toml++/toml.h>

#include <optional>

#include "areas/maximus3_area.h"
#include "config/text_input_errors.h"

namespace heraldo {
namespace {

// Each of these must be a string when present, even menu, upload and barricade, whose values are
// not used.
constexpr const char* kStringKeys[] = {"name",     "description", "acs",    "menu",     "division",
                                       "download", "upload",      "filelist", "barricade"};

class TomlAreas {
 public:
  TomlAreas(std::string path, std::string maxdir) : path_(std::move(path)), maxdir_(std::move(maxdir)) {}

  Result<std::vector<AreaRecord>> read(const toml::table& document, std::uint64_t lastLine) {
    const toml::node* list = document.get("area");
    if (list == nullptr) return problem(lastLine, "no [[area]] table found");
    const toml::array* areas = list->as_array();
    if (areas == nullptr || !areas->is_array_of_tables())
      return problem(lineOf(*list), "area must be a list of [[area]] tables");
    if (areas->empty()) return problem(lineOf(*list), "no [[area]] table found");
    std::vector<AreaRecord> records;
    for (const toml::node& node : *areas) {
      // Checked before the cast, since area numbers are 16-bit and signed and end at 32767.
      if (records.size() >= 32767) return problem(lineOf(node), "more than 32767 file areas");
      // as_table() cannot give null here: the list was found above to hold nothing but tables.
      Result<AreaRecord> record = areaOf(*node.as_table(), static_cast<std::int16_t>(records.size() + 1));
      if (!record) return record.status();
      records.push_back(std::move(*record));
    }
    return records;
  }

  // Public because syntax errors, found before read() is called, are reported through it too.
  Status problem(std::uint64_t line, const std::string& what) const {
    return Status(kErrAreaFile, path_ + ", line " + std::to_string(line), what);
  }

 private:
  static std::uint64_t lineOf(const toml::node& node) { return node.source().begin.line; }

  Result<AreaRecord> areaOf(const toml::table& table, std::int16_t number) {
    // Must come before the value_or calls, which give their default for a wrong type as well as
    // for a missing key. Without it, download = 5 would be reported as a missing download.
    for (const char* key : kStringKeys) {
      const toml::node* value = table.get(key);
      if (value != nullptr && !value->is_string())
        return problem(lineOf(*value), std::string(key) + " must be a string");
    }
    Maximus3Area area;
    const std::string division = table["division"].value_or(std::string());
    const std::string name = table["name"].value_or(std::string());
    if (name.empty()) return problem(lineOf(table), "an [[area]] without a name");
    area.name = maximus3AreaName(division, name);
    area.description = table["description"].value_or(std::string());
    area.access = table["acs"].value_or(std::string());
    area.download = table["download"].value_or(std::string());
    area.fileList = table["filelist"].value_or(std::string());
    if (area.download.empty()) return problem(lineOf(table), "area " + area.name + " has no download");
    if (const toml::node* types = table.get("types")) {
      const toml::array* list = types->as_array();
      // The library's is_homogeneous is false for an empty array, so types = [] needs the test for
      // empty to be accepted.
      if (list == nullptr || (!list->empty() && !list->is_homogeneous(toml::node_type::string)))
        return problem(lineOf(*types), "types must be a list of strings");
      for (const toml::node& type : *list) area.types.push_back(type.value_or(std::string()));
    }
    return maximus3AreaRecord(area, maxdir_, number);
  }

  const std::string path_;
  const std::string maxdir_;
};

}  // namespace

Result<std::vector<AreaRecord>> readMaximus3Toml(TextReader& file, const std::string& maxdir) {
  std::string text;
  std::string line;
  while (file.readLine(line)) {
    // Each line is put back with one '\n', so the line numbers the library reports agree with
    // those of the file.
    text += line;
    text += '\n';
  }
  // Checked before parsing, as a text that broke off early could pass for a syntax error or for a
  // shorter list of areas.
  if (Status problem = textInputStatus(file); !problem) return problem;
  TomlAreas areas(file.path(), maxdir);
  toml::parse_result parsed = toml::parse(text, file.path());
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    return areas.problem(error.source().begin.line, std::string(error.description()));
  }
  return areas.read(parsed.table(), file.linesRead());
}

}  // namespace heraldo
