/*
 * Keeps the books of one run: which files were tried, and how many wait in each area. The settle
 * check turns the DOS stamp and the clock into seconds on one scale and compares the difference.
 * Waiting counts sit in a vector, in the order the areas are first met, with a map from area
 * number to position; the closing line is built from that vector.
 */
#include "scan/description_import.h"

#include "platform/civil_days.h"

namespace heraldo {
namespace {

// Local wall-clock seconds: both stamps are local times, so no zone enters.
std::int64_t localSeconds(int year, int month, int day, int hour, int minute, int second) {
  // Only differences of these values are used, so the day that daysFromCivil counts from cancels
  // out.
  return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         hour * 3600 + minute * 60 + second;
}

std::int64_t fileSeconds(const FoundFile& file) {
  // DOS time counts in two-second steps: 11:55:02 holds 1 in the low five bits, which gives 2
  // seconds again.
  return localSeconds(1980 + (file.dosDate >> 9), (file.dosDate >> 5) & 15, file.dosDate & 31,
                      file.dosTime >> 11, (file.dosTime >> 5) & 63, 2 * (file.dosTime & 31));
}

// The area as the progress lines name it: by its tag, by number without one.
std::string areaName(const AreaRecord& area) {
  return area.tag.empty() ? "area " + std::to_string(area.areaNumber) : area.tag;
}

}  // namespace

DescriptionImport::DescriptionImport(std::uint16_t settleMinutes, std::function<LocalDateTime()> clock,
                                     ArchiveTextSource source)
    : settleSeconds_(std::int64_t{settleMinutes} * 60), clock_(std::move(clock)), source_(std::move(source)) {}

bool DescriptionImport::firstTry(const AreaRecord& area, const FoundFile& file) {
  // Area number and name form the key together, so the same name in two areas is tried once in
  // each.
  return tried_.emplace(area.areaNumber, file.name).second;
}

bool DescriptionImport::settled(const FoundFile& file) const {
  // Returns before the clock is read, so without a settle time even a file dated ahead counts as
  // settled.
  if (settleSeconds_ == 0) return true;
  const LocalDateTime now = clock_();
  const std::int64_t age =
      localSeconds(now.year, now.month, now.day, now.hour, now.minute, now.second) - fileSeconds(file);
  // A file dated ahead of the clock has not rested at all.
  return age >= settleSeconds_;
}

void DescriptionImport::waits(const AreaRecord& area) {
  // The current size is the index a new entry will get, so the entry must be added right after.
  // For a known area emplace changes nothing and gives the old position.
  auto [it, added] = waitingIndex_.emplace(area.areaNumber, waiting_.size());
  if (added) waiting_.emplace_back(areaName(area), 0);
  ++waiting_[it->second].second;
}

std::uint32_t DescriptionImport::waitingCount() const {
  std::uint32_t total = 0;
  for (const auto& area : waiting_) total += area.second;
  return total;
}

std::string DescriptionImport::waitingLine() const {
  const std::uint32_t total = waitingCount();
  if (total == 0) return "No new file waits for a description.\n";
  std::string line = std::to_string(total) + (total == 1 ? " new file waits" : " new files wait") +
                     " for a description: ";
  for (std::size_t i = 0; i < waiting_.size(); ++i) {
    if (i > 0) line += ", ";
    line += waiting_[i].first + " (" + std::to_string(waiting_[i].second) + ")";
  }
  return line + ".\n";
}

}  // namespace heraldo
