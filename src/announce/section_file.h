#pragma once
// A group's section file (TEMP.INF, laid out as formats/section_layout.h
// says) seen as the units an announcement may be cut between, read one unit
// at a time so that a long file is never held whole.
//
// Invariant: the units partition the file's lines in order, so that the
// units' texts put one after the other give the whole file.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace heraldo {

struct SectionUnit {
  // The area section header in front of the area's first entry, otherwise
  // empty; lines end in CR.
  std::string opening;
  // One entry (or, before the first entry, whatever lines stand there).
  std::string entry;
  // False before the first area section header.
  bool inArea = false;

  std::size_t size() const { return opening.size() + entry.size(); }
};

// The unit and the section header of its area (empty before the first).
using SectionUnitVisit = std::function<void(const SectionUnit& unit, const std::string& areaHeader)>;

// Turns the file's lines, given one at a time, into units.
class SectionParser {
 public:
  explicit SectionParser(SectionUnitVisit visit) : visit_(std::move(visit)) {}
  void line(std::string text);
  // After the last line.
  void end();

 private:
  void decideFirst();
  void plainLine(std::string text);
  void finishUnit();

  SectionUnitVisit visit_;
  std::deque<std::string> window_;  // lines not decided yet: a header needs three
  SectionUnit current_;
  std::string areaHeader_;
  bool afterHeader_ = false;  // empty lines still belong to the header
};

// Reads the file's units. False when it cannot be opened or read as text
// (then a caller takes it as no section file at all).
bool forEachSectionUnit(std::string_view boardPath, const SectionUnitVisit& visit);

}  // namespace heraldo
