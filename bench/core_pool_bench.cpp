// bench/core_pool_bench.cpp — records of a shared pool taken and given back,
// by one thread and by several at once, trading batches through the pool's
// shared list.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/record_pool.h"

namespace {

// Records each thread holds at once: far more than a thread's own list
// keeps, so that every round trades batches with the shared list.
constexpr std::size_t kHeld = 4096;

// An item is one record taken and given back.
void BM_RecordPoolTrade(benchmark::State& state) {
    calvix::RecordPool& pool = calvix::RecordPool::shared(24);
    std::vector<void*> held(kHeld);
    for (auto _ : state) {
        for (void*& record : held) record = pool.take();
        benchmark::DoNotOptimize(held.data());
        for (void* record : held) pool.give(record);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kHeld));
}
BENCHMARK(BM_RecordPoolTrade)->Threads(1)->Threads(4)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
