// bench/update_download_bench.cpp — the checked download of a large release
// file from a loopback server into CALVIX_BENCH_DIR (a tmpfs folder, so the
// disk is not what is measured), SHA-256 verified. download_heap_bytes is
// what the downloading thread allocates in one call.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/update_counting_new.h"
#include "ostrel-libs/update/download.h"
#include "ostrel-libs/update/tests/loopback_server.h"

namespace {

using namespace ostrel::update;
namespace fs = std::filesystem;

void BM_DownloadChecked(benchmark::State& state) {
    const std::size_t size = 512ull << 20;
    std::string file(size, '\0');
    for (std::size_t i = 0; i < size; i += 4096) file[i] = static_cast<char>(i >> 12);
    const char* env = std::getenv("CALVIX_BENCH_DIR");
    fs::path dir = fs::path(env ? env : "/dev/shm") / "update_download_bench";
    fs::create_directories(dir);
    {
        std::ofstream(dir / "reference", std::ios::binary)
            .write(file.data(), static_cast<std::streamsize>(size));
    }
    const std::string sha = sha256_file_hex(dir / "reference").value_or("");
    fs::remove(dir / "reference");
    testing::LoopbackServer server(
        [&](const testing::Request&, testing::Connection& c) { c.respond(200, file); });
    HttpClient client;
    client.user_agent = "Tessary/Update";
    DownloadControl control{0};
    const std::string url = server.url("/file");
    std::size_t heap = 0;
    for (auto _ : state) {
        fs::remove(dir / "calvix.zip");
        bench::heap_bytes = 0;
        bench::counting_heap = true;
        DownloadRequest request{client, url, dir / "calvix.zip", size, sha, control, nullptr};
        auto r = download_checked(request);
        bench::counting_heap = false;
        heap = std::max(heap, bench::heap_bytes.load());
        if (!r) state.SkipWithError(r.error().c_str());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.counters["download_heap_bytes"] = static_cast<double>(heap);
    fs::remove_all(dir);
}
BENCHMARK(BM_DownloadChecked)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

BENCHMARK_MAIN();
