// bench/numfmt_render_bench.cpp — throughput of the number-format engine:
// values rendered through the common codes taken from a warm per-thread cache
// (BM_RenderNumber, items = renders), and the same codes compiled with the
// cache bypassed (BM_CompileFormat, items = codes).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/value.h"
#include "numfmt/format_cache.h"
#include "numfmt/number_format.h"
#include "numfmt/rendered_text.h"

namespace {

using namespace calvix;
using namespace calvix::numfmt;

// The codes a workbook uses most: General, plain and grouped numbers,
// percents, scientific, accounting with a currency, a fraction, dates, times,
// elapsed time and a timestamp with milliseconds.
std::vector<std::string> common_codes() {
    return {
        "General",
        "0",
        "0.00",
        "#,##0",
        "#,##0.00",
        "0%",
        "0.00%",
        "0.00E+00",
        "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)",
        "# ?/?",
        "m/d/yyyy",
        "d-mmm-yy",
        "h:mm:ss AM/PM",
        "[h]:mm:ss",
        "yyyy-mm-dd hh:mm:ss.000",
    };
}

// Values of the kinds these codes meet: amounts of every size and sign,
// ratios, and date serials with times of day.
std::vector<double> sample_values() {
    return {
        0,          1,         -1,
        42,         1234.5678, -98765.4321,
        0.125,      0.075,     3.14159265358979,
        1234567.89, 45306.75,  45000.123456,
        36526.5,    0.999,     12.5,
        -0.333333,
    };
}

void BM_RenderNumber(benchmark::State& state) {
    const std::vector<std::string> codes = common_codes();
    std::vector<Value> values;
    for (double x : sample_values()) values.push_back(Value::number(x));
    for (const std::string& code : codes) compile_number_format_cached(code);  // warm the cache

    std::size_t renders = 0;
    for (auto _ : state) {
        for (const std::string& code : codes) {
            const NumberFormatPtr format = compile_number_format_cached(code);
            for (const Value& value : values) {
                RenderedText shown = format->render(value, false);
                benchmark::DoNotOptimize(shown);
            }
            renders += values.size();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(renders));
}
BENCHMARK(BM_RenderNumber);

void BM_CompileFormat(benchmark::State& state) {
    const std::vector<std::string> codes = common_codes();
    std::size_t compiled = 0;
    for (auto _ : state) {
        for (const std::string& code : codes) {
            NumberFormatPtr format = compile_number_format(code);
            benchmark::DoNotOptimize(format);
        }
        compiled += codes.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(compiled));
}
BENCHMARK(BM_CompileFormat);

}  // namespace

BENCHMARK_MAIN();
