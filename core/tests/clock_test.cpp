// core/tests/clock_test.cpp — the system clock reads local wall-clock time;
// fixed clocks stand still where their owner puts them.
#include "core/clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace calvix {
namespace {

double utc_now_millis() {
    namespace chr = std::chrono;
    return static_cast<double>(
        chr::duration_cast<chr::milliseconds>(chr::system_clock::now().time_since_epoch()).count());
}

// Sets the process time zone for one test and puts the old one back.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> saved_;
};

// The system clock gives local civil time: in a zone five hours east of UTC
// (POSIX "XYZ-5") it runs five hours ahead of the UTC count, in a zone three
// and a half hours west it runs behind.
TEST(SystemClockTest, GivesLocalWallClockTime) {
    struct Case {
        const char* tz;
        double offset_hours;
    };
    for (const Case c : {Case{"XYZ-5", 5}, Case{"ABC+3:30", -3.5}, Case{"UTC0", 0}}) {
        ScopedTimeZone zone(c.tz);
        const double before = utc_now_millis();
        const std::optional<double> local = now_millis();
        const double after = utc_now_millis();
        ASSERT_TRUE(local) << c.tz;
        const double offset = c.offset_hours * 3'600'000;
        EXPECT_GE(*local, before + offset - 1) << c.tz;
        EXPECT_LE(*local, after + offset + 1) << c.tz;
    }
}

TEST(SystemClockTest, GivesWholeMilliseconds) {
    const std::optional<double> ms = system_clock().now_millis();
    ASSERT_TRUE(ms);
    EXPECT_EQ(*ms, std::floor(*ms));
}

TEST(FixedClockTest, StandsStillUntilMoved) {
    FixedClock clock(1'700'000'000'000.0);
    EXPECT_EQ(now_millis(clock), 1'700'000'000'000.0);
    EXPECT_EQ(now_millis(clock), 1'700'000'000'000.0);
    clock.set(-86'400'000.0);
    EXPECT_EQ(clock.now_millis(), -86'400'000.0);
    clock.set(std::nullopt);
    EXPECT_EQ(clock.now_millis(), std::nullopt);
}

}  // namespace
}  // namespace calvix
