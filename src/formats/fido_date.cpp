#include "formats/fido_date.h"

#include <cstdio>

namespace heraldo {
namespace {

constexpr const char* kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Keeps every number in its two columns, whatever the clock hands in.
int twoDigits(int v) { return v < 0 ? 0 : v % 100; }

}  // namespace

std::string fidoDateText(const LocalDateTime& t) {
  int month = t.month < 1 ? 1 : (t.month > 12 ? 12 : t.month);
  char text[32];
  std::snprintf(text, sizeof text, "%02d %s %02d  %02d:%02d:%02d", twoDigits(t.day),
                kMonthNames[month - 1], twoDigits(t.year), twoDigits(t.hour), twoDigits(t.minute),
                twoDigits(t.second));
  return text;
}

}  // namespace heraldo
