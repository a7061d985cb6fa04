// bench/update_download_bench.cpp — the checked download of a large release
// file from a loopback server into CALVIX_BENCH_DIR (a tmpfs folder, so the
// disk is not what is measured), SHA-256 verified. download_heap_bytes is
// what the downloading thread allocates in one call.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "ostrel-libs/update/download.h"
#include "ostrel-libs/update/tests/loopback_server.h"

namespace {

thread_local bool counting = false;
std::atomic<std::size_t> counted{0};

}  // namespace

void* operator new(std::size_t n) {
    if (counting) counted += n;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
        counted = 0;
        counting = true;
        DownloadRequest request{client, url, dir / "calvix.zip", size, sha, control, nullptr};
        auto r = download_checked(request);
        counting = false;
        heap = std::max(heap, counted.load());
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
