// chart/tests/chart_fixture.h — what the chart tests share: a fixed-advance
// text measure and a canvas over a list. The small workbooks the resolving
// tests write are in chart/tests/book_fixture.h.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "chart/canvas.h"
#include "chart/resolved_chart.h"
#include "core/unicode.h"
#include "core/value.h"

namespace calvix::chart::testing {

// Every character is `advance` × size / 10 wide: 6 units at size 10 by default.
class FixedMeasure final : public TextMeasure {
  public:
    explicit FixedMeasure(float advance = 6.0f) : advance_(advance) {}
    float measure(std::string_view text, float size, bool) const override {
        std::size_t n = 0;
        for (std::size_t pos = 0; pos < text.size(); ++n) next_code_point(text, pos);
        return static_cast<float>(n) * advance_ * size / 10.0f;
    }

  private:
    float advance_;
};

struct Drawing {
    FixedMeasure measure;
    std::vector<ChartPrimitive> list;
    ChartCanvas canvas{list, measure};
};

template <class T>
std::vector<const T*> all_of(const std::vector<ChartPrimitive>& list) {
    std::vector<const T*> out;
    for (const auto& p : list)
        if (const T* t = std::get_if<T>(&p)) out.push_back(t);
    return out;
}

// Points from numbers; a value that is not finite is an invalid point.
inline std::vector<PointValue> points_of(const std::vector<double>& values) {
    std::vector<PointValue> out;
    out.reserve(values.size());
    for (double v : values) out.push_back({std::isfinite(v), std::isfinite(v) ? v : 0});
    return out;
}

inline std::vector<std::string> texts_of(const std::vector<ChartPrimitive>& list) {
    std::vector<std::string> out;
    for (const TextPrim* t : all_of<TextPrim>(list)) out.push_back(t->text);
    return out;
}

}  // namespace calvix::chart::testing
