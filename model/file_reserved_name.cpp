// model/file_reserved_name.cpp — the spellings of defined names the xlsx file
// keeps for itself.
#include "model/file_reserved_name.h"

#include "core/name_compare.h"

namespace calvix::model {

bool is_file_reserved_name(std::string_view text) noexcept {
    constexpr std::string_view kChartPrefix = "_xlchart.";
    if (text.size() >= kChartPrefix.size() &&
        eq_ignore_ascii_case(text.substr(0, kChartPrefix.size()), kChartPrefix))
        return true;
    for (const std::string_view reserved :
         {"_xlnm._FilterDatabase", "_xlnm.Print_Area", "_xlnm.Print_Titles"})
        if (eq_ignore_ascii_case(text, reserved)) return true;
    return false;
}

}  // namespace calvix::model
