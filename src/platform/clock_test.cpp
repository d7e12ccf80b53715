/*
 * Checks the UTC offset against zones given as POSIX TZ rules, in winter and in summer. Each case
 * swaps TZ for one pass of the loop.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace heraldo {
namespace {

// Sets TZ for one test and puts the old value back.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  // Empty when TZ was unset, so that the destructor unsets it again.
  std::optional<std::string> old_;
};

TEST(UtcOffset, FollowsTheZoneAndItsSummerTime) {
  struct Case {
    const char* zone;
    LocalDateTime at;
    int minutes;
  };
  // POSIX zone strings count hours west of UTC as positive, so CET-1 lies 60 minutes ahead and
  // EST5 300 behind.
  const Case cases[] = {
      {"UTC0", {2026, 7, 1, 12, 0, 0}, 0},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 1, 15, 0, 0, 0}, 60},
      {"CET-1CEST,M3.5.0,M10.5.0/3", {2026, 7, 15, 0, 0, 0}, 120},
      {"EST5EDT,M3.2.0,M11.1.0", {1994, 1, 2, 0, 0, 0}, -300},
      {"EST5EDT,M3.2.0,M11.1.0", {1994, 7, 2, 0, 0, 0}, -240},
      {"<+0530>-5:30", {2026, 12, 18, 9, 30, 0}, 330},
  };
  for (const Case& c : cases) {
    TimeZone zone(c.zone);
    EXPECT_EQ(utcOffsetMinutes(c.at), c.minutes) << c.zone << " " << c.at.month;
  }
}

}  // namespace
}  // namespace heraldo
