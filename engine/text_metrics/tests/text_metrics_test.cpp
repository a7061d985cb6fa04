// engine/text_metrics/tests/text_metrics_test.cpp — estimated text widths.
#include <gtest/gtest.h>

#include "engine/text_metrics/estimate_text_width.h"

namespace calvix::engine {
namespace {

TEST(EstimateTextWidth, EmTable) {
    struct Case {
        const char* text;
        float size;
        bool bold;
        float px;
    };
    // Expected widths are the em sum times size times 4/3: the last row is (1 + 0.52) × 10 × 4/3 =
    // 20.2667. Bold widens the whole text by 1.07, taking "Total" from 34.4667 to 36.8793.
    const Case cases[] = {
        {"Total", 11, false, 34.4667f},
        {"Total", 11, true, 36.8793f},
        {"i", 11, false, 4.1067f},
        {" ", 11, false, 5.5733f},
        {"", 11, false, 0.0f},
        {"MW0", 12, false, 36.16f},
        {"\xC3\xA9\t", 10, false, 20.2667f},  // é one em, tab 0.52
    };
    for (const Case& c : cases)
        EXPECT_NEAR(estimate_text_width(c.text, c.size, c.bold), c.px, 1e-3) << c.text;
}

}  // namespace
}  // namespace calvix::engine
