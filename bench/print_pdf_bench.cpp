// bench/print_pdf_bench.cpp — the print path's PDF side: reading a long
// print-ready PDF from the program's writer, laying fitted copies into it,
// and the object parser over dictionaries and arrays, into the compact nodes
// that the reader walks (an arena a parse, as the reader has one a read).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <variant>

#include "ostrel-libs/print/pdf/pdf_lexer.h"
#include "ostrel-libs/print/pdf/rewrite_print_pdf.h"
#include "pdf/pdf_document.h"

namespace {

using namespace ostrel::print;

std::string writer_pdf(int pages) {
    calvix::pdf::PdfDocument doc;
    for (int i = 0; i < pages; ++i) {
        calvix::pdf::PdfPage& page = doc.add_page(612, 792);
        page.fill_rect(36, 36, 200, 20, 0x336699);
    }
    return calvix::pdf::write_pdf(std::move(doc));
}

void BM_ReadPrintPdf(benchmark::State& state) {
    const std::string bytes = writer_pdf(2'000);
    for (auto _ : state) {
        auto pdf = read_print_pdf(bytes);
        if (!pdf) state.SkipWithError(pdf.error().c_str());
        benchmark::DoNotOptimize(pdf);
    }
    state.SetItemsProcessed(state.iterations() * 2'000);
}
BENCHMARK(BM_ReadPrintPdf)->Unit(benchmark::kMillisecond);

// Ten collated copies of 200 pages, each page fitted to A4: items are the
// pages written.
void BM_RewriteCopies(benchmark::State& state) {
    const std::string bytes = writer_pdf(200);
    const auto pdf = read_print_pdf(bytes);
    const auto placements = check_paper_sizes(pdf->pages, 595.27559, 841.88976, true, 0);
    for (auto _ : state) {
        RewriteResult result = rewrite_print_pdf(*pdf, *placements, 10, Sides::OneSided);
        if (!std::holds_alternative<RewrittenPdf>(result)) state.SkipWithError("copies not laid");
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * 2'000);
}
BENCHMARK(BM_RewriteCopies)->Unit(benchmark::kMillisecond);

void BM_PdfObjectParse(benchmark::State& state) {
    std::string text = "[";
    for (int i = 0; i < 2'000; ++i)
        text += "<</Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                std::to_string(i) +
                " 0 R /Resources <</Font <</F1 7 0 R>> /ProcSet [/PDF /Text]>> /Rotate 0 /Name "
                "(page \\(x\\))>> ";
    text += "]";
    for (auto _ : state) {
        PdfLexer lexer;
        lexer.data = text;
        lexer.object_limit = 1'000'000;
        lexer.memory_limit = 1u << 30;
        PdfArena arena;
        PdfNode object;
        if (!parse_node(lexer, 0, arena, object)) state.SkipWithError("not parsed");
        benchmark::DoNotOptimize(object);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_PdfObjectParse);

}  // namespace

BENCHMARK_MAIN();
