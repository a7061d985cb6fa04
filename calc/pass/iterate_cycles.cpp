// calc/pass/iterate_cycles.cpp — the pass budget, the convergence test and the
// iteration passes over the provisional cells of a recalculation pass.
#include "calc/pass/iterate_cycles.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/pass/calc_host.h"

namespace calvix::calc {

namespace {

// The previous value of a cycle cell as the convergence test sees it: the
// last pass's value, else the stored one; nothing, Empty and #CIRC! all read
// as 0, the value a circular read starts from.
Value previous_value(const CalcHost& host, const CellKey& key) {
    const Value* before = host.previous.find(key);
    Value value = before != nullptr ? *before : host.stored_value(key);
    if (value.is_empty() || (value.is_error() && value.as_error() == ErrorKind::Circ))
        return Value::number(0);
    return value;
}

bool all_settled(const CalcHost& host, double max_change) {
    for (const CellKey& key : host.cycle_members.sorted_keys()) {
        const Value* current = host.memo.find(key);
        if (current == nullptr) continue;
        if (!iteration_settled(*current, previous_value(host, key), max_change)) return false;
    }
    return true;
}

}  // namespace

std::uint32_t iteration_pass_budget(std::size_t cells, std::uint32_t max_iterations) {
    const std::uint64_t n = std::max<std::uint64_t>(cells, 1);
    std::uint64_t budget = n <= kIterationCellBudget ? kIterationCellBudget / n : 0;
    budget = std::max<std::uint64_t>(budget, 1);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(budget, max_iterations));
}

bool iteration_settled(const Value& current, const Value& previous, double max_change) {
    if (current.kind() != previous.kind()) return false;
    if (current.is_number()) {
        const double d = current.as_number() - previous.as_number();
        return d == 0.0 || std::fabs(d) < max_change;  // NaN fails both
    }
    // Texts byte for byte, Bools, error kinds, arrays of one shape element by
    // element, Empty.
    return current.eq(previous);
}

std::uint32_t iterate_cycles(CalcHost& host, CellKeys order, std::uint32_t max_iterations,
                             double max_change) {
    std::vector<CellKey> cells;
    for (const CellKey& key : order)
        if (host.provisional.contains(key)) cells.push_back(key);
    // The order may list a cell twice; it iterates once per pass.
    {
        CellSet seen(cells.size());
        std::erase_if(cells, [&](const CellKey& k) { return !seen.insert(k).second; });
    }
    const std::uint32_t budget = iteration_pass_budget(cells.size(), max_iterations);
    std::uint32_t passes = 1;
    while (passes < budget) {
        if (all_settled(host, max_change)) break;
        CellTable<Value> previous(cells.size());
        for (const CellKey& key : cells) {
            if (const Value* v = host.memo.find(key)) {
                previous.insert(key, *v);
                host.memo.erase(key);
            }
        }
        host.previous = std::move(previous);
        host.pending.clear();
        for (const CellKey& key : cells) host.pending.insert(key);
        for (const CellKey& key : cells) host.spills.erase(key);
        ++host.spill_changes;
        for (const CellKey& key : cells) host.evaluate_cell_deep(key);
        ++passes;
    }
    return passes;
}

}  // namespace calvix::calc
