// formats/xlsx/write/unique_names.h — UniqueNames: hands out names that are unique
// under a folding rule (case-insensitive), by appending 2, 3, … to a name
// already taken.
//
// The next number to try is remembered per folded name, so claiming the same
// name n times costs n steps, not n² (a table of 16,384 columns all called
// "a" is written in linear time). The numbers tried for a name never become
// free again, so resuming from the remembered one gives the same answer as
// trying from 2 each time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace calvix::xlsx {

class UniqueNames {
  public:
    using Fold = std::string (*)(std::string_view);

    explicit UniqueNames(Fold fold) : fold_(fold) {}

    // `candidate` when its folded form is new, else the first of candidate
    // + "2", candidate + "3", … whose folded form is new; the result is
    // recorded as taken.
    std::string claim(std::string candidate);

  private:
    Fold fold_;
    std::unordered_set<std::string> taken_;                // folded names
    std::unordered_map<std::string, std::uint64_t> next_;  // folded base → next number
};

}  // namespace calvix::xlsx
