// calc/value_writer.cpp — bulk value writes of a pass, after or beside its
// evaluation.
#include "calc/value_writer.h"

#include <algorithm>
#include <vector>

#include "model/workbook.h"

namespace calvix::calc {

void write_values(model::Workbook& workbook, std::span<const CellKey> seeds,
                  std::span<const std::size_t> slots, const CellMemo& memo, std::size_t begin,
                  std::size_t end) {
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
            if (!sheet_exists || (i > 0 && seeds[i] == seeds[i - 1])) continue;
            const std::size_t slot = slots.empty() ? i : slots[i];
            const Value* v =
                slot != FormulaMap::npos ? memo.find_slot(slot) : memo.find_other(seeds[i]);
            if (v != nullptr) writes.push_back({seeds[i].row, seeds[i].col, v});
        }
        if (writes.empty()) continue;
        const std::size_t from = workbook.sheet(sheet).cells.first_change(writes);
        if (from == writes.size()) continue;
        workbook.sheet_mut(sheet).cells.assign_values(std::span(writes).subspan(from));
    }
}

ValueWriter::ValueWriter(model::Workbook& workbook, std::span<const CellKey> seeds,
                         const CellMemo& memo)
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
