// formats/xlsx/write/values_in_array_refs.cpp — the save's sentence on values
// written inside the refs of array formulas that do not fill them.
#include "formats/xlsx/write/values_in_array_refs.h"

namespace calvix::xlsx {

std::optional<std::string> ValuesInArrayRefs::note(std::string_view sheet) const {
    if (count_ == 0) return std::nullopt;
    const std::string head = "sheet \"" + std::string(sheet) + "\": ";
    if (count_ == 1)
        return head + "the value in " + first_.to_a1() +
               " lies inside the range an array formula names but does not fill: the file "
               "holds it, but opening the file takes it for the array's result and leaves it out";
    return head + std::to_string(count_) + " values (the first in " + first_.to_a1() +
           ") lie inside ranges array formulas name but do not fill: the file holds them, but "
           "opening the file takes them for the arrays' results and leaves them out";
}

}  // namespace calvix::xlsx
