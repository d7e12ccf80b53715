/*
 * Reads JSON by recursive descent into a tree of JsonValue nodes. parse builds a private
 * JsonParser and calls value, which looks at the next character and picks the function for it;
 * array and object call value again for what they hold. These functions share one read position,
 * at_, which only moves forward. When one of them gives up, the false result goes straight back to
 * parse, which then reports at_.
 */
#pragma once
// A small strict JSON reader for tests: parses a whole document into a
// tree, or fails with the offset where it stopped. Enough to check files
// field by field; not for product code.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace heraldo::test {

// kind tells which of the other fields holds the value; the rest keep their defaults, so the text
// of a number is an empty string.
struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;  // UTF-8
  std::vector<JsonValue> items;
  std::vector<std::pair<std::string, JsonValue>> members;  // in document order

  bool isNull() const { return kind == Kind::Null; }
  // The member of that name; throws std::out_of_range when there is none.
  const JsonValue& operator[](std::string_view name) const {
    // The first match wins when a key is repeated: for {"a":1,"a":2} the lookup gives 1, while
    // keys() lists a twice.
    for (const auto& [key, value] : members)
      if (key == name) return value;
    throw std::out_of_range("no member " + std::string(name));
  }
  // at() throws std::out_of_range past the end, and also for a value that is not an array, since
  // its items are empty.
  const JsonValue& operator[](std::size_t index) const { return items.at(index); }
  std::vector<std::string> keys() const {
    std::vector<std::string> names;
    for (const auto& member : members) names.push_back(member.first);
    return names;
  }
};

class JsonParser {
 public:
  // The document, or none (then `errorOffset` tells where it went wrong).
  static std::optional<JsonValue> parse(std::string_view text, std::size_t* errorOffset = nullptr) {
    JsonParser p(text);
    JsonValue value;
    bool ok = p.value(value, 0);
    p.skipSpace();
    // A good value is not enough, the text must also be used up: "1 2" fails with offset 2.
    // errorOffset is left untouched on success.
    if (ok && p.at_ == text.size()) return value;
    if (errorOffset) *errorOffset = p.at_;
    return std::nullopt;
  }

 private:
  explicit JsonParser(std::string_view text) : s_(text) {}

  void skipSpace() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\r' || s_[at_] == '\t')) ++at_;
  }
  bool literal(std::string_view word) {
    if (s_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool value(JsonValue& v, int depth) {
    // Bounds the recursion, and so the stack. The document has depth 0, so 65 nested empty
    // brackets pass and a 66th is refused.
    if (depth > 64) return false;
    skipSpace();
    if (at_ >= s_.size()) return false;
    char c = s_[at_];
    if (c == '{') return object(v, depth);
    if (c == '[') return array(v, depth);
    if (c == '"') {
      v.kind = JsonValue::Kind::String;
      return string(v.text);
    }
    // literal moves at_ only on a full match, so a failed try leaves the place unchanged for the
    // next word.
    if (literal("null")) return v.kind = JsonValue::Kind::Null, true;
    if (literal("true")) return v.kind = JsonValue::Kind::Bool, v.boolean = true, true;
    if (literal("false")) return v.kind = JsonValue::Kind::Bool, v.boolean = false, true;
    return number(v);
  }
  bool number(JsonValue& v) {
    std::size_t start = at_;
    if (at_ < s_.size() && s_[at_] == '-') ++at_;
    if (at_ >= s_.size() || s_[at_] < '0' || s_[at_] > '9') return false;
    // A leading zero stands alone. In 012 the number ends after the 0, and the caller then fails
    // on the 1.
    if (s_[at_] == '0') ++at_;
    else while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
    if (at_ < s_.size() && s_[at_] == '.') {
      ++at_;
      if (at_ >= s_.size() || s_[at_] < '0' || s_[at_] > '9') return false;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
    }
    v.kind = JsonValue::Kind::Number;
    v.number = std::stod(std::string(s_.substr(start, at_ - start)));
    return true;
  }
  // cp comes from four hex digits, so it is at most 0xFFFF and three bytes are enough. 0xE9
  // becomes C3 A9, and 0x20AC becomes E2 82 AC.
  static void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // The caller has already seen the opening quote at at_. Text is appended to out as it is read,
  // so a failed string leaves its first part there.
  bool string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < s_.size()) {
      unsigned char c = static_cast<unsigned char>(s_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;  // control characters must be escaped
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= s_.size()) return false;
      char e = s_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          if (at_ + 4 > s_.size()) return false;
          std::uint32_t cp = static_cast<std::uint32_t>(std::stoul(std::string(s_.substr(at_, 4)), nullptr, 16));
          at_ += 4;
          appendUtf8(out, cp);
          break;
        }
        default: return false;
      }
    }
    return false;
  }
  bool array(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Array;
    ++at_;
    skipSpace();
    if (at_ < s_.size() && s_[at_] == ']') return ++at_, true;
    for (;;) {
      // The element is added first and filled in place, which saves copying whole subtrees.
      v.items.emplace_back();
      if (!value(v.items.back(), depth + 1)) return false;
      skipSpace();
      if (at_ >= s_.size()) return false;
      if (s_[at_] == ']') return ++at_, true;
      // After a comma another value must follow, so [1,] fails when value meets the bracket.
      if (s_[at_++] != ',') return false;
    }
  }
  bool object(JsonValue& v, int depth) {
    v.kind = JsonValue::Kind::Object;
    ++at_;
    skipSpace();
    if (at_ < s_.size() && s_[at_] == '}') return ++at_, true;
    for (;;) {
      skipSpace();
      if (at_ >= s_.size() || s_[at_] != '"') return false;
      std::string key;
      if (!string(key)) return false;
      skipSpace();
      if (at_ >= s_.size() || s_[at_++] != ':') return false;
      JsonValue member;
      if (!value(member, depth + 1)) return false;
      v.members.emplace_back(std::move(key), std::move(member));
      skipSpace();
      if (at_ >= s_.size()) return false;
      if (s_[at_] == '}') return ++at_, true;
      if (s_[at_++] != ',') return false;
    }
  }

  // A view only: the text must outlive the parser. The finished tree holds its own copies of the
  // strings.
  std::string_view s_;
  std::size_t at_ = 0;
};

}  // namespace heraldo::test
