// calc/pass/value_writer.h — writing a pass's values into the workbook: all at
// once after the evaluation (write_values), or on a thread of its own while
// the evaluation goes on (ValueWriter).
#pragma once

#include <atomic>
#include <cstddef>
#include <span>

#include "calc/base/cell_key.h"
#include "calc/base/cell_keys.h"
#include "calc/base/pass_tables.h"
#include "calc/base/side_job.h"

namespace calvix::model {
struct Workbook;
}

namespace calvix::calc {

// Writes the memo's values of seeds[begin, end) into their cells where they
// differ (by Value equality: NaN always differs); creates no cell, touches
// neither formula nor style, and takes for writing only the sheets and bands
// that change. `seeds` are sorted; seed i is at formula slot slots[i] (npos
// when it has none), or at slot i when `slots` is empty.
void write_values(model::Workbook& workbook, CellKeys seeds, std::span<const std::size_t> slots,
                  const CellMemo& memo, std::size_t begin, std::size_t end);

// write_values over every seed, cut into at most `threads` stretches of
// whole bands: each stretch is compared with the stores on a thread of its
// own, the bands that change are made private for writing on this thread,
// and each stretch then writes its own bands on its thread again. No two
// threads touch one band, and nothing else may touch the workbook or the
// memo meanwhile. A thread that cannot be had leaves its stretch to this
// thread; the result is write_values'.
void write_values_at_once(model::Workbook& workbook, CellKeys seeds,
                          std::span<const std::size_t> slots, const CellMemo& memo,
                          unsigned threads);

// Writes the values of a pass whose seeds are its formula map's cells (seed
// i at slot i) on a thread of its own, a stretch of seeds at a time as the
// evaluation reports them finished, so that copying and writing the bands
// overlaps the evaluation.
//
// While it runs, the writer alone touches `workbook` (the evaluation reads a
// copy of its handles, whose bands the writes copy rather than change) and
// reads the memo's values and flags below the last count published; the
// evaluation must not change those again (no iteration passes).
class ValueWriter {
  public:
    // Starts the thread; throws std::system_error when it cannot.
    ValueWriter(model::Workbook& workbook, CellKeys seeds, const CellMemo& memo);
    ValueWriter(const ValueWriter&) = delete;
    ValueWriter& operator=(const ValueWriter&) = delete;
    // Writes the rest and waits, as finish() does, but drops a failure.
    ~ValueWriter() { publish(seeds_.size()); }

    // The seeds below `ready` have their final values.
    void publish(std::size_t ready) noexcept;
    // Every seed has its final value: writes the rest and waits for the
    // thread; throws what the writes threw (running out of memory).
    void finish();

  private:
    void run();

    model::Workbook* workbook_;
    CellKeys seeds_;
    const CellMemo* memo_;
    std::atomic<std::size_t> ready_{0};
    SideJob job_;  // declared last: started after the rest is set
};

}  // namespace calvix::calc
