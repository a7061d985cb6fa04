// model/scenario.cpp — comparing scenarios.
#include "model/scenario.h"

#include <algorithm>

namespace calvix::model {

// Two scenarios are equal when all their fields match; `values` compares pairwise in order through
// Value::eq, and passing both end iterators makes lists of unequal length differ.
bool operator==(const Scenario& a, const Scenario& b) noexcept {
    return a.name == b.name && a.sheet == b.sheet && a.changing == b.changing &&
           a.comment == b.comment &&
           std::equal(a.values.begin(), a.values.end(), b.values.begin(), b.values.end(),
                      [](const Value& x, const Value& y) { return x.eq(y); });
}

}  // namespace calvix::model
