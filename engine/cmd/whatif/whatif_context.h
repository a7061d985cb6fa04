// engine/cmd/whatif/whatif_context.h — WhatIfContext: a private copy of a
// document's calculation state and workbook that answers "what would these
// cells show if those cells held these values", as often as asked, without
// touching the document.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "calc/base/cell_key.h"
#include "calc/deps/calc_state.h"
#include "core/value.h"
#include "model/workbook.h"

namespace calvix::engine {

class Document;

// A cell of a workbook: sheet index, row and column, all 0-based.
struct WhatIfCell {
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};

struct WhatIfInput {
    WhatIfCell cell;
    Value value;
};

class WhatIfContext {
  public:
    // Copies the document's calculation state and current workbook; the copy
    // calculates automatically whatever the document's mode.
    explicit WhatIfContext(const Document& document);
    WhatIfContext(calc::CalcState state, model::Workbook workbook);

    // The values of `results` after writing `inputs` (in order; a later input
    // to the same cell wins; inputs on sheets past the end are skipped) into
    // a fresh copy of the context's workbook and recalculating from them.
    // Every call starts from the same workbook: nothing carries over.
    std::vector<Value> evaluate(std::span<const WhatIfInput> inputs,
                                std::span<const WhatIfCell> results);

    const model::Workbook& workbook() const noexcept { return workbook_; }

  private:
    bool holds_already(const WhatIfInput& input, const std::vector<calc::CellKey>& changed) const;

    calc::CalcState state_;
    model::Workbook workbook_;
};

// The input value callers write for a number: a Number (-0 as 0) when
// finite, #NUM! otherwise.
Value whatif_number(double x) noexcept;

}  // namespace calvix::engine
