// bench/ui_i18n_bench.cpp — the translation lookup at frame rate: tr over
// the labels every table holds with a fifth of misses, per language, and
// tr_message over command errors with and without an entry.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ui/i18n/tables.h"
#include "ui/i18n/tr.h"

namespace {

using namespace calvix::ui;

// The keys every table holds (the Turkish table holds exactly those), as
// the interface passes them: its own strings, not the tables' storage.
std::vector<std::string> common_keys() {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < table_size(Language::Turkish); ++i)
        keys.emplace_back(table_entry(Language::Turkish, i).key);
    return keys;
}

// The common keys and one miss for every four hits: a key with a letter
// changed keeps its length, so the miss is found by comparing, not by the
// length index alone.
std::vector<std::string> frame_texts() {
    std::vector<std::string> texts = common_keys();
    const std::size_t hits = texts.size();
    for (std::size_t i = 0; i < hits; i += 4) {
        std::string miss = texts[i];
        miss.back() = miss.back() == '~' ? '^' : '~';
        texts.push_back(std::move(miss));
    }
    return texts;
}

void BM_Tr(benchmark::State& state, Language language) {
    const std::vector<std::string> texts = frame_texts();
    for (auto _ : state)
        for (const std::string& text : texts) benchmark::DoNotOptimize(tr(language, text));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
    state.counters["tables_rodata_bytes"] = static_cast<double>(tables_rodata_bytes());
}

BENCHMARK_CAPTURE(BM_Tr, es, Language::Spanish);
BENCHMARK_CAPTURE(BM_Tr, el, Language::Greek);
BENCHMARK_CAPTURE(BM_Tr, zh, Language::ChineseSimplified);
BENCHMARK_CAPTURE(BM_Tr, ja, Language::Japanese);
BENCHMARK_CAPTURE(BM_Tr, ko, Language::Korean);
BENCHMARK_CAPTURE(BM_Tr, ru, Language::Russian);
BENCHMARK_CAPTURE(BM_Tr, pt, Language::PortugueseBrazil);
BENCHMARK_CAPTURE(BM_Tr, de, Language::German);
BENCHMARK_CAPTURE(BM_Tr, cs, Language::Czech);
BENCHMARK_CAPTURE(BM_Tr, fr, Language::French);
BENCHMARK_CAPTURE(BM_Tr, sr, Language::Serbian);
BENCHMARK_CAPTURE(BM_Tr, pl, Language::Polish);
BENCHMARK_CAPTURE(BM_Tr, it, Language::Italian);
BENCHMARK_CAPTURE(BM_Tr, uk, Language::Ukrainian);
BENCHMARK_CAPTURE(BM_Tr, vi, Language::Vietnamese);
BENCHMARK_CAPTURE(BM_Tr, nl, Language::Dutch);
BENCHMARK_CAPTURE(BM_Tr, ro, Language::Romanian);
BENCHMARK_CAPTURE(BM_Tr, tr, Language::Turkish);

void BM_TrMessage(benchmark::State& state) {
    std::vector<std::string> messages;
    for (const std::string& key : common_keys()) {
        messages.push_back("command `sheet.rename`: " + key);
        messages.push_back("command `sheet.rename`: no entry for " + key);
    }
    for (auto _ : state)
        for (const std::string& m : messages)
            benchmark::DoNotOptimize(tr_message(Language::German, m));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(messages.size()));
}
BENCHMARK(BM_TrMessage);

}  // namespace

BENCHMARK_MAIN();
