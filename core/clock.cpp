// core/clock.cpp — the system clock, read as the user's local wall-clock time.
#include "core/clock.h"

#include <chrono>
#include <ctime>

namespace calvix {

namespace {

// The system clock shifted into the local time zone. NOW and TODAY must show
// what the user's wall clock shows, so the UTC instant is converted to local
// civil time (localtime_r, which follows the system's zone and its daylight
// saving rules) and that civil time is counted from 1970-01-01 00:00.
class SystemClock final : public Clock {
  public:
    std::optional<double> now_millis() const override {
        namespace chr = std::chrono;
        // Floor, not truncation toward zero, so a clock set before 1970 still
        // gives the millisecond that has begun (a negative count).
        const auto now_ms = chr::floor<chr::milliseconds>(chr::system_clock::now());
        const auto secs = chr::floor<chr::seconds>(now_ms);
        const std::time_t t = chr::system_clock::to_time_t(chr::system_clock::time_point{secs});
        std::tm local{};
        if (localtime_r(&t, &local) == nullptr) return std::nullopt;

        const chr::year_month_day ymd{chr::year{local.tm_year + 1900},
                                      chr::month{static_cast<unsigned>(local.tm_mon + 1)},
                                      chr::day{static_cast<unsigned>(local.tm_mday)}};
        if (!ymd.ok()) return std::nullopt;
        const auto local_days = chr::sys_days{ymd}.time_since_epoch().count();
        // tm_sec may be 60 during a leap second; it simply counts on.
        const long long local_secs = static_cast<long long>(local_days) * 86'400 +
                                     local.tm_hour * 3'600LL + local.tm_min * 60LL + local.tm_sec;
        const long long sub_ms = (now_ms - secs).count();
        return static_cast<double>(local_secs * 1'000 + sub_ms);
    }
};

const SystemClock kSystemClock;

}  // namespace

const Clock& system_clock() noexcept {
    return kSystemClock;
}

}  // namespace calvix
