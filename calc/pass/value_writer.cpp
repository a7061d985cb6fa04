// calc/pass/value_writer.cpp — bulk value writes of a pass, after or beside its
// evaluation.
#include "calc/pass/value_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/base/eval_thread.h"
#include "core/finite_value.h"
#include "model/workbook.h"

namespace calvix::calc {

namespace {

// The value to write for seed i: its slot's (seed i at slot i when `slots`
// is empty), or the memo's for a seed outside the map; none for a repeat of
// the seed before it or a seed without a value.
[[gnu::always_inline]] inline const Value* seed_value(CellKeys seeds,
                                                      std::span<const std::size_t> slots,
                                                      const CellMemo& memo,
                                                      std::size_t i) noexcept {
    if (i > 0 && seeds[i] == seeds[i - 1]) return nullptr;
    const std::size_t slot = slots.empty() ? i : slots[i];
    return slot != FormulaMap::npos ? memo.find_slot(slot) : memo.find_other(seeds[i]);
}

}  // namespace

void write_values(model::Workbook& workbook, CellKeys seeds, std::span<const std::size_t> slots,
                  const CellMemo& memo, std::size_t begin, std::size_t end) {
    // The values go to the stores in bulk writes in store order, a small
    // batch at a time (the batch stays in cache, and a batch boundary inside
    // a band costs one more lookup).
    constexpr std::size_t kBatch = 4096;
    std::vector<model::ValueWrite> writes;
    writes.reserve(std::min(kBatch, end - begin));
    std::size_t i = begin;
    while (i < end) {
        const std::uint64_t sheet = seeds[i].sheet;
        const bool sheet_exists = sheet < workbook.sheets.size();
        writes.clear();
        for (; i < end && seeds[i].sheet == sheet && writes.size() < kBatch; ++i) {
            if (!sheet_exists) continue;
            if (const Value* v = seed_value(seeds, slots, memo, i))
                writes.push_back({seeds[i].row, seeds[i].col, v});
        }
        if (writes.empty()) continue;
        const std::size_t from = workbook.sheet(sheet).cells().first_change(writes);
        if (from == writes.size()) continue;
        workbook.sheet_mut(sheet).assign_values(std::span(writes).subspan(from));
    }
}

namespace {

// A band the writes of seeds[first, end) change, from its `change`-th write
// on, and the band once taken for writing.
struct BandRun {
    std::size_t sheet = 0;
    std::uint32_t number = 0;
    std::size_t first = 0;
    std::size_t end = 0;
    std::size_t change = 0;
    model::Band* band = nullptr;
};

// One stretch of seeds, seeds[begin, end), starting and ending at band
// starts, and the runs of bands that change. The writes themselves are not
// kept between the comparison and the write: a band's are made again when
// it is written (a lookup per seed), where keeping every one would hold 16
// bytes a formula of the pass at the height of its memory.
struct WriteStretch {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::vector<BandRun> runs;
    // A value to write holds a NaN or an infinity: the store's own bulk write
    // keeps it finite, so the stretch is written that way, on this thread.
    bool non_finite = false;
};

bool same_band(const CellKey& a, const CellKey& b) noexcept {
    return a.sheet == b.sheet && model::Band::number_of(a.row) == model::Band::number_of(b.row);
}

// At most `parts` stretches of about as many seeds, cut at band starts.
std::vector<WriteStretch> cut_seeds(CellKeys seeds, std::size_t parts) {
    std::vector<WriteStretch> stretches;
    std::size_t begin = 0;
    for (std::size_t k = 1; k <= parts && begin < seeds.size(); ++k) {
        std::size_t end = std::max(begin + 1, seeds.size() * k / parts);
        while (end < seeds.size() && same_band(seeds[end - 1], seeds[end])) ++end;
        if (k == parts) end = seeds.size();
        stretches.push_back(WriteStretch{begin, end, {}, false});
        begin = end;
    }
    return stretches;
}

// Whether a value to write holds a NaN or an infinity, without a call for
// the common plain values.
bool non_finite(const Value& v) noexcept {
    if (v.is_number()) return !std::isfinite(v.as_number());
    return v.is_array() && holds_non_finite(v);
}

// The writes of the seeds from `i` on that lie in seeds[i]'s band, into
// `writes` (emptied first); gives the seed after them, and sets
// `*non_finite_seen` when one of them holds a NaN or an infinity. `i` starts
// a band's seeds, so its seed repeats none before it. Each seed is read once
// (what seed_value does, with the seed before it kept at hand): the
// comparison and the write both make a band's writes, a million seeds each
// in a large pass.
std::size_t band_writes(CellKeys seeds, std::span<const std::size_t> slots, const CellMemo& memo,
                        std::size_t i, std::size_t end, std::vector<model::ValueWrite>& writes,
                        bool* non_finite_seen = nullptr) {
    writes.clear();
    const CellKey first = seeds[i];
    const std::uint32_t band = model::Band::number_of(first.row);
    const std::size_t start = i;
    CellKey before = first;
    for (; i < end; ++i) {
        const CellKey key = seeds[i];
        if (key.sheet != first.sheet || model::Band::number_of(key.row) != band) break;
        if (i != start && key == before) continue;
        before = key;
        const std::size_t slot = slots.empty() ? i : slots[i];
        const Value* v = slot != FormulaMap::npos ? memo.find_slot(slot) : memo.find_other(key);
        if (v == nullptr) continue;
        writes.push_back({key.row, key.col, v});
        if (non_finite_seen != nullptr && non_finite(*v)) *non_finite_seen = true;
    }
    return i;
}

// Finds the bands the stretch's writes change; reads only.
void compare_stretch(const model::Workbook& workbook, CellKeys seeds,
                     std::span<const std::size_t> slots, const CellMemo& memo, WriteStretch& out) {
    std::vector<model::ValueWrite> writes;
    std::size_t i = out.begin;
    while (i < out.end) {
        const CellKey first = seeds[i];
        const std::size_t from = i;
        i = band_writes(seeds, slots, memo, i, out.end, writes, &out.non_finite);
        if (first.sheet >= workbook.sheets.size() || writes.empty()) continue;
        const std::uint32_t number = model::Band::number_of(first.row);
        const model::Band* band = workbook.sheet(first.sheet).cells().band(number);
        if (band == nullptr) continue;
        const std::size_t change = band->first_change(writes);
        if (change < writes.size())
            out.runs.push_back(BandRun{first.sheet, number, from, i, change, nullptr});
    }
}

}  // namespace

void write_values_at_once(model::Workbook& workbook, CellKeys seeds,
                          std::span<const std::size_t> slots, const CellMemo& memo,
                          unsigned threads) {
    std::vector<WriteStretch> stretches = cut_seeds(seeds, std::max(threads, 1u));
    run_on_eval_stacks(stretches.size(), [&](std::size_t k) {
        compare_stretch(workbook, seeds, slots, memo, stretches[k]);
    });
    // Taking the bands for writing changes the stores' indexes: one thread.
    for (WriteStretch& stretch : stretches) {
        if (stretch.non_finite) continue;
        for (BandRun& run : stretch.runs)
            run.band = workbook.sheet_mut(run.sheet).band_for_writing(run.number);
    }
    run_on_eval_stacks(stretches.size(), [&](std::size_t k) {
        const WriteStretch& stretch = stretches[k];
        if (stretch.non_finite) return;
        std::vector<model::ValueWrite> writes;
        for (const BandRun& run : stretch.runs) {
            band_writes(seeds, slots, memo, run.first, run.end, writes);
            run.band->assign_values(std::span(writes).subspan(run.change));
        }
    });
    for (const WriteStretch& stretch : stretches)
        if (stretch.non_finite)
            write_values(workbook, seeds, slots, memo, stretch.begin, stretch.end);
}

ValueWriter::ValueWriter(model::Workbook& workbook, CellKeys seeds, const CellMemo& memo)
    : workbook_(&workbook), seeds_(seeds), memo_(&memo), job_([this] { run(); }) {}

void ValueWriter::publish(std::size_t ready) noexcept {
    ready_.store(std::min(ready, seeds_.size()), std::memory_order_release);
    ready_.notify_one();
}

void ValueWriter::finish() {
    publish(seeds_.size());
    job_.wait();
}

void ValueWriter::run() {
    std::size_t written = 0;
    while (written < seeds_.size()) {
        ready_.wait(written, std::memory_order_acquire);
        const std::size_t ready = ready_.load(std::memory_order_acquire);
        write_values(*workbook_, seeds_, {}, *memo_, written, ready);
        written = ready;
    }
}

}  // namespace calvix::calc
