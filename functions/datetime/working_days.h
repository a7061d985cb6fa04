// functions/datetime/working_days.h — weekend masks and holiday lists, the
// readers behind NETWORKDAYS, WORKDAY and their .INTL forms.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/expected.h"
#include "functions/args.h"

namespace calvix::functions {

// Seven flags indexed by weekday, 0 Sunday … 6 Saturday; true marks a weekend
// day. The default marks Saturday and Sunday.
struct WeekendMask {
    std::array<bool, 7> weekend{true, false, false, false, false, false, true};

    int working_days_per_week() const noexcept {
        int n = 0;
        for (bool w : weekend) n += w ? 0 : 1;
        return n;
    }
};

// The weekend argument: absent or left out, the default; a text of exactly
// seven 0/1 characters for Monday … Sunday (1 marks a weekend day), other
// text #VALUE!; otherwise a code 1–7 or 11–17, other numbers #NUM!.
[[nodiscard]] calvix::Expected<WeekendMask, ErrorKind> arg_weekend(Args args, std::size_t pos);

// The holidays argument as whole-day serials, sorted, each once. Absent: none.
// Empty elements are skipped; the first bad element decides the error.
[[nodiscard]] calvix::Expected<std::vector<std::int64_t>, ErrorKind> holiday_list(Args args,
                                                                                  std::size_t pos,
                                                                                  bool date1904);

}  // namespace calvix::functions
