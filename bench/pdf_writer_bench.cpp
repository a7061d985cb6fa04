// bench/pdf_writer_bench.cpp — the PDF writer's throughput: a document of
// 1,000 pages holding 64 MB of content and 20 RGBA pictures written whole,
// run-length encoding of flat and photo-like data, and number formatting.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "pdf/pdf_document.h"

namespace {

using calvix::pdf::PdfDocument;

// Pixels of a smooth gradient with noise, as a photograph's rows vary.
std::vector<std::uint8_t> photo_like(std::size_t bytes, unsigned seed) {
    // The caller's fixed seed makes the bytes the same on every run, so timings compare like with
    // like.
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> out(bytes);
    // Three neighbouring bytes share a gradient step of 0 to 249, and noise adds 0 to 23. The cast
    // wraps sums above 255: at i = 2,997, 249 + 23 = 272 is stored as 16.
    for (std::size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<std::uint8_t>((i / 3 % 1'000) / 4 + rng() % 24);
    return out;
}

PdfDocument big_document() {
    PdfDocument doc;
    // 64 KB of ordinary drawing a page, 1,000 pages.
    std::string content;
    while (content.size() < 65'536) content += "0.949 0.949 0.949 rg\n10 722 100 50 re f\n";
    // The 40-byte snippet repeats 1,639 times, so each page gets 65,560 bytes.
    for (int p = 0; p < 1'000; ++p) doc.add_page(612, 792).content = content;
    const std::vector<std::uint8_t> rgba = photo_like(1'000 * 1'000 * 4, 5);
    for (int i = 0; i < 20; ++i) doc.pages[i * 50].draw_image(10, 10, 200, 200, rgba, 1'000, 1'000);
    return doc;
}

// Writing consumes the document, so each iteration copies the prototype while the clock is paused.
void BM_PdfWrite(benchmark::State& state) {
    const PdfDocument prototype = big_document();
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PdfDocument doc = prototype;
        std::string file;
        state.ResumeTiming();
        file = calvix::pdf::write_pdf(std::move(doc));
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
        // Releasing the file is the caller's business, not the writer's.
        state.PauseTiming();
        // Assigning an empty string frees the buffer here; left to the end of the scope, that
        // would happen after timing resumes.
        file = std::string();
        state.ResumeTiming();
    }
    // The last file's size stands for each iteration, since all write the same prototype. The rate
    // counts output bytes, whereas BM_RunLengthEncode counts input.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_mb"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PdfWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunLengthEncode(benchmark::State& state) {
    const std::size_t size = 16 << 20;
    // Argument 0 gives one unbroken run of equal bytes; 1 gives noise that keeps runs short.
    const std::vector<std::uint8_t> data =
        state.range(0) == 0 ? std::vector<std::uint8_t>(size, 0xFF) : photo_like(size, 9);
    for (auto _ : state) {
        const std::string encoded = calvix::pdf::run_length_encode(data);
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.SetLabel(state.range(0) == 0 ? "flat" : "photo-like");
}
BENCHMARK(BM_RunLengthEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfNumber(benchmark::State& state) {
    std::vector<float> values(4'096);
    std::mt19937 rng(1);
    // Values span -500 to about 1,500 in thousandths: a draw of 1,234,567 becomes about 734.567.
    for (float& v : values) v = static_cast<float>(rng() % 2'000'000) / 1'000.0f - 500.0f;
    std::string out;
    // Room for 16 bytes a value, kept across clear(), keeps buffer growth out of the timed loop.
    out.reserve(values.size() * 16);
    for (auto _ : state) {
        out.clear();
        for (const float v : values) {
            calvix::pdf::append_pdf_number(out, v);
            out += ' ';
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_PdfNumber);

}  // namespace

BENCHMARK_MAIN();
