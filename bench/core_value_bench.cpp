// bench/core_value_bench.cpp — throughput of the General number text and of value comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/compare_values.h"
#include "core/general_format.h"
#include "core/value.h"

namespace {

// A fixed pseudo-random sequence, so every run measures the same inputs.
struct Xorshift {
    // The seed must not be zero: the shifts and xors below would then return zero for ever. Each
    // new generator starts from this same state, so the order of draws within a benchmark decides
    // its inputs.
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    std::uint64_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, giving a
    // result from 0 up to but not including 1.
    double unit() { return static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53); }
};

// A quarter each: whole numbers, everyday fractions (prices, ratios, results
// of division), tiny magnitudes and huge ones.
std::vector<double> number_mix(std::size_t n) {
    Xorshift rng;
    std::vector<double> xs;
    xs.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Two neighbouring cases make up each quarter of the mix; with n = 4096 every case
        // supplies 512 numbers.
        switch (i % 8) {
            case 0:
                xs.push_back(static_cast<double>(rng.next() % 100000));
                break;
            case 1:
                xs.push_back(-static_cast<double>(rng.next() % 10000000000ull));
                break;
            case 2:
                xs.push_back(static_cast<double>(rng.next() % 100000) / 100);
                break;
            case 3:
                // The numerator is 1 to 1000 and the divisor 3 to 99, so there is no division by
                // zero and many quotients have no short decimal form.
                xs.push_back(static_cast<double>(rng.next() % 1000 + 1) /
                             static_cast<double>(rng.next() % 97 + 3));
                break;
            case 4:
                xs.push_back(rng.unit() * 1e-12);
                break;
            case 5:
                xs.push_back(-rng.unit() * std::pow(10.0, -static_cast<double>(rng.next() % 300)));
                break;
            case 6:
                xs.push_back(rng.unit() * 1e20);
                break;
            case 7:
                // The exponent stops at 299, which keeps the product finite, below the double
                // limit of about 1.8e308.
                xs.push_back(rng.unit() * std::pow(10.0, static_cast<double>(rng.next() % 300)));
                break;
        }
    }
    return xs;
}

// The numbers are made before timing starts; what is timed includes creating and destroying each
// returned string.
void BM_FormatGeneral(benchmark::State& state) {
    const std::vector<double> xs = number_mix(4096);
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (double x : xs) {
            std::string s = calvix::format_general(x);
            bytes += s.size();
            benchmark::DoNotOptimize(s);
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(xs.size()));
}
BENCHMARK(BM_FormatGeneral);

// ASCII words of 8 to 32 characters in mixed case; pairs often share a
// prefix, as sorted or looked-up columns do.
void BM_CompareValues(benchmark::State& state) {
    Xorshift rng;
    const std::size_t n = 4096;
    std::vector<calvix::Value> texts;
    texts.reserve(n);
    std::string stem;
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t length = 8 + rng.next() % 25;
        // Every fourth word starts afresh; the others take at most half their length from the word
        // before. With a 20-character stem and length 12, 6 characters are shared and 6 are drawn.
        std::string s =
            (i % 4 == 0) ? std::string() : stem.substr(0, std::min(stem.size(), length / 2));
        while (s.size() < length) {
            char c = static_cast<char>('a' + rng.next() % 26);
            if (rng.next() % 3 == 0) c = static_cast<char>(c - 'a' + 'A');
            s += c;
        }
        stem = s;
        texts.push_back(calvix::Value::text_from_str(s));
    }
    int sum = 0;
    for (auto _ : state) {
        // Each word is compared with its successor, so 4096 words give 4095 comparisons, the n - 1
        // counted as items.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            // Adding up the results keeps the comparisons from being optimised away.
            sum += static_cast<int>(calvix::compare_values(texts[i], texts[i + 1]));
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(n - 1));
}
BENCHMARK(BM_CompareValues);

}  // namespace

BENCHMARK_MAIN();
