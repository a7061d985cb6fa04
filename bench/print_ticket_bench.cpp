// bench/print_ticket_bench.cpp — a job's ticket merged by the provider of a
// printer of 40 papers and verified, as every print submission does: the
// capabilities written and read, the delta, the merge and the checks.
#include <benchmark/benchmark.h>

#include <string>

#include "ostrel-libs/print/print_ticket.h"

namespace {

using namespace ostrel::print;

PrinterCapabilities forty_papers() {
    PrinterCapabilities c;
    for (int i = 0; i < 40; ++i) {
        const auto w = static_cast<std::uint32_t>(100'000 + i * 5'000);
        c.media.push_back(
            {"custom_" + std::to_string(i), w, w + 80'000, 4'000, 4'000, 4'000, 4'000});
    }
    c.media.push_back({"iso_a4_210x297mm", 210'000, 297'000, 4'000, 4'000, 4'000, 4'000});
    c.default_media = c.media.back();
    c.sides = {"one-sided", "two-sided-long-edge", "two-sided-short-edge"};
    c.color_modes = {"color", "monochrome"};
    c.default_color_mode = "color";
    c.collates = true;
    c.copies_max = 999;
    c.orientations = {3, 4};
    c.scaling = {"auto", "none"};
    return c;
}

// A print system that only answers with the printer's capabilities.
struct CapabilitiesOnly : Spooler {
    PrinterCapabilities caps = forty_papers();
    calvix::Expected<std::vector<PrinterRecord>, std::string> enumerate() override {
        return std::vector<PrinterRecord>{{"Office", "", true}};
    }
    std::optional<PrinterCapabilities> capabilities(const std::string&) override { return caps; }
    calvix::Expected<void, PrintFailure> print_file(
        const std::string&, const std::filesystem::path&, const SpoolTicket&,
        const std::function<void(std::uint64_t)>&) override {
        return std::unexpected(PrintFailure{"not a printer", {}});
    }
};

void BM_TicketMerge(benchmark::State& state) {
    CapabilitiesOnly spooler;
    JobSettings settings;
    settings.copies = 2;
    settings.duplex = Duplex::LongEdge;
    settings.grayscale = true;
    for (auto _ : state) {
        auto merged = merge_print_ticket(spooler, "Office", settings, 595.28, 841.89, false);
        auto verified =
            verify_ticket(merged->ticket, settings, 3, printer_capability_flags(spooler, "Office"));
        benchmark::DoNotOptimize(verified);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TicketMerge);

}  // namespace

BENCHMARK_MAIN();
