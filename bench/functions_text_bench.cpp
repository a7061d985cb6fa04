// bench/functions_text_bench.cpp — the text functions through call_function:
// short scalar calls, joining a long column and a regular expression lifted
// over a column.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "functions/call.h"
#include "functions/catalogue.h"
#include "functions/eval_context.h"

namespace {

using namespace calvix;
using namespace calvix::functions;

struct Call {
    const FunctionEntry* fn;
    std::vector<FunctionArg> args;
};

FunctionArg arg(Value v) {
    return FunctionArg{std::move(v), false};
}
FunctionArg text(std::string_view s) {
    return arg(Value::text_from_str(s));
}
FunctionArg number(double x) {
    return arg(Value::number(x));
}

// LEFT, MID, LEN, UPPER, TRIM, SUBSTITUTE, FIND and CONCAT on one short text.
std::vector<Call> scalar_calls(std::string_view t, std::string_view part) {
    return {
        {find_function("LEFT"), {text(t), number(5)}},
        {find_function("MID"), {text(t), number(3), number(6)}},
        {find_function("LEN"), {text(t)}},
        {find_function("UPPER"), {text(t)}},
        {find_function("TRIM"), {text(t)}},
        {find_function("SUBSTITUTE"), {text(t), text(part), text("--")}},
        {find_function("FIND"), {text(part), text(t)}},
        {find_function("CONCAT"), {text(t), text(part)}},
    };
}

void BM_TextScalar(benchmark::State& state) {
    std::vector<Call> calls = scalar_calls("Order 1234 shipped", "ship");
    for (Call& c : scalar_calls("Straße №5 überfällig", "über")) calls.push_back(std::move(c));
    PlainEvalContext context;
    for (auto _ : state) {
        for (const Call& c : calls) benchmark::DoNotOptimize(call_function(*c.fn, c.args, context));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(calls.size()));
}
BENCHMARK(BM_TextScalar);

// TEXTJOIN(",", TRUE, A1:An) over short texts ("item" and a number). A column
// of a million such texts passes the 32,767-character cap, so that call ends
// in #VALUE!; the counter reports the characters of the column's texts read
// per second. The 6,000-row column fits the cap and is joined whole.
void BM_TextJoinColumn(benchmark::State& state) {
    const auto rows = static_cast<std::size_t>(state.range(0));
    std::vector<Value> cells;
    cells.reserve(rows);
    std::int64_t chars = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        std::string s = "i" + std::to_string(i % 1000);
        chars += static_cast<std::int64_t>(s.size()) + 1;
        cells.push_back(i % 10 == 9 ? Value() : Value::text_from_string(std::move(s)));
    }
    const std::vector<FunctionArg> args{
        text(","), arg(Value::boolean(true)),
        FunctionArg{Value::from_array(*Array::from_vec(rows, 1, std::move(cells))), true}};
    const FunctionEntry* fn = find_function("TEXTJOIN");
    PlainEvalContext context;
    std::size_t out = 0;
    for (auto _ : state) {
        Value v = call_function(*fn, args, context);
        out = v.is_text() ? v.as_text().size() : 0;
        benchmark::DoNotOptimize(v);
    }
    state.counters["result_chars"] = static_cast<double>(out);
    state.SetItemsProcessed(state.iterations() * chars);
}
BENCHMARK(BM_TextJoinColumn)->Arg(6'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// REGEXTEST(A1:A100000, "^[A-Z]{2}\d{4}$") as one lifted call.
void BM_RegexColumn(benchmark::State& state) {
    constexpr std::size_t kRows = 100'000;
    std::vector<Value> cells;
    cells.reserve(kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
        std::string s = i % 3 == 0 ? "AB" : (i % 3 == 1 ? "x" : "QZ");
        s += std::to_string(1000 + i % 9000);
        cells.push_back(Value::text_from_string(std::move(s)));
    }
    const std::vector<FunctionArg> args{
        FunctionArg{Value::from_array(*Array::from_vec(kRows, 1, std::move(cells))), true},
        text("^[A-Z]{2}\\d{4}$")};
    const FunctionEntry* fn = find_function("REGEXTEST");
    PlainEvalContext context;
    for (auto _ : state) benchmark::DoNotOptimize(call_function(*fn, args, context));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRows));
}
BENCHMARK(BM_RegexColumn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
