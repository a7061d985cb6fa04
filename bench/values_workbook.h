// bench/values_workbook.h — the workbook of the xlsx writing benchmarks: 100,000
// rows of 10 cells, numbers in even columns and texts (10,000 distinct) in
// odd ones.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "model/workbook.h"

namespace calvix::bench {

inline constexpr std::uint32_t kValueRows = 100'000;
inline constexpr std::uint32_t kValueCols = 10;

inline model::Workbook values_workbook() {
    constexpr std::uint32_t kDistinctTexts = 10'000;
    model::Workbook book;
    model::Sheet& sheet = book.sheet_mut(0);
    std::vector<Value> texts;
    texts.reserve(kDistinctTexts);
    for (std::uint32_t i = 0; i < kDistinctTexts; ++i)
        texts.push_back(Value::text_from_string("text " + std::to_string(i)));
    std::uint32_t next = 0;
    for (std::uint32_t r = 0; r < kValueRows; ++r) {
        for (std::uint32_t c = 0; c < kValueCols; ++c) {
            const Value v =
                c % 2 == 0 ? Value::number(r * 7.0 + c + 0.25) : texts[next++ % kDistinctTexts];
            if (!sheet.set_value(r, c, v)) std::abort();
        }
    }
    return book;
}

}  // namespace calvix::bench
