// formats/xlsx/write/unique_names.cpp — unique names under a folding rule.
#include "formats/xlsx/write/unique_names.h"

#include <utility>

namespace calvix::xlsx {

// Returns an unused candidate unchanged, otherwise appends the first free number from 2 up,
// compared after folding: claiming "A" twice gives "A" and "A2". The counter kept for each folded
// candidate spares later claims the numbers already tried.
std::string UniqueNames::claim(std::string candidate) {
    std::string folded = fold_(candidate);
    if (taken_.insert(folded).second) return candidate;
    std::uint64_t& next = next_.try_emplace(folded, 2).first->second;
    for (;; ++next) {
        std::string name = candidate + std::to_string(next);
        if (taken_.insert(fold_(name)).second) {
            ++next;
            return name;
        }
    }
}

}  // namespace calvix::xlsx
