// bench/update_feed_bench.cpp — the updater's release feed: reading a full
// page of releases (30, with 20 assets each) and reading version texts.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bench/update_counting_new.h"
#include "ostrel-libs/update/release_feed.h"
#include "ostrel-libs/update/updater.h"
#include "ostrel-libs/update/version.h"

namespace {

using namespace ostrel::update;

const FeedSite site{"https://github.com", "maker/calvix"};

std::string feed_page() {
    nlohmann::json list = nlohmann::json::array();
    const std::string page = site.releases_page();
    for (int r = 0; r < 30; ++r) {
        std::string tag = "v10." + std::to_string(r) + ".0";
        nlohmann::json assets = nlohmann::json::array();
        for (int a = 0; a < 20; ++a) {
            std::string name =
                "calvix-10." + std::to_string(r) + ".0-target" + std::to_string(a) + "-x64.msi";
            assets.push_back({{"name", name},
                              {"browser_download_url", site.download_prefix() + tag + "/" + name},
                              {"size", 48'213'504},
                              {"digest", "sha256:" + std::string(64, 'c')},
                              {"content_type", "application/octet-stream"}});
        }
        list.push_back({{"tag_name", tag},
                        {"name", "Tessary " + tag},
                        {"html_url", page + "/tag/" + tag},
                        {"draft", false},
                        {"prerelease", false},
                        {"published_at", "2026-01-02T03:04:05Z"},
                        {"body", std::string(2'000, 'n')},
                        {"assets", assets}});
    }
    return list.dump();
}

void BM_ParseReleaseList(benchmark::State& state) {
    const std::string text = feed_page();
    for (auto _ : state) {
        auto release = parse_release_list(text, site, false);
        benchmark::DoNotOptimize(release);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseReleaseList)->Unit(benchmark::kMicrosecond);

void BM_ParseVersion(benchmark::State& state) {
    const std::vector<std::string> texts{"v10.1.0",       "10.2.0-beta.1", " 1.2 ",  "1.2.3~rc1-2",
                                         "10.1.0+build5", "V2.0.0",        "1.02.3", "99.0.0"};
    std::size_t i = 0;
    for (auto _ : state) {
        auto v = parse_version(texts[i++ & 7]);
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseVersion);

struct QuietRepaint : RepaintTarget {
    void request_repaint(std::chrono::milliseconds) override {}
};

// One frame's step while a check runs: it only looks at the channel.
void BM_UpdaterStep(benchmark::State& state) {
    static const AppIdentity app{"calvix", "Calvix", "Pellora", {}, {}, {}, {}, {}};
    std::function<void()> waiting;  // the check's body, never run
    UpdaterWorkers workers = UpdaterWorkers::real();
    workers.start_thread = [&](const char*,
                               std::function<void()> body) -> calvix::Expected<void, std::string> {
        waiting = std::move(body);
        return {};
    };
    Updater updater(app, "10.1.0", workers);
    RepaintHandle ctx = std::make_shared<QuietRepaint>();
    updater.start_update_check(ctx, false);
    bench::heap_allocations = 0;
    bench::counting_heap = true;
    for (auto _ : state) updater.updater_step(ctx);
    bench::counting_heap = false;
    if (!updater.check) state.SkipWithError("the check ended");
    state.SetItemsProcessed(state.iterations());
    state.counters["step_allocations"] = static_cast<double>(bench::heap_allocations.load());
}
BENCHMARK(BM_UpdaterStep);

}  // namespace

BENCHMARK_MAIN();
