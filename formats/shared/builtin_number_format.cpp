// formats/shared/builtin_number_format.cpp — the table of built-in format codes.
#include "formats/shared/builtin_number_format.h"

namespace calvix::xlsx {

std::optional<std::string_view> builtin_number_format(std::uint32_t id) {
    static constexpr std::string_view kLow[] = {
        "General",
        "0",
        "0.00",
        "#,##0",
        "#,##0.00",
        R"("$"#,##0_);\("$"#,##0\))",
        R"("$"#,##0_);[Red]\("$"#,##0\))",
        R"("$"#,##0.00_);\("$"#,##0.00\))",
        R"("$"#,##0.00_);[Red]\("$"#,##0.00\))",
        "0%",
        "0.00%",
        "0.00E+00",
        "# ?/?",
        R"(# ??/??)",
        "m/d/yyyy",
        "d-mmm-yy",
        "d-mmm",
        "mmm-yy",
        "h:mm AM/PM",
        "h:mm:ss AM/PM",
        "h:mm",
        "h:mm:ss",
        "m/d/yyyy h:mm",
    };
    static constexpr std::string_view kHigh[] = {
        "#,##0 ;(#,##0)",
        "#,##0 ;[Red](#,##0)",
        "#,##0.00;(#,##0.00)",
        "#,##0.00;[Red](#,##0.00)",
        R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))",
        R"(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))",
        R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))",
        R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))",
        "mm:ss",
        "[h]:mm:ss",
        "mmss.0",
        "##0.0E+0",
        "@",
    };
    static_assert(std::size(kLow) == 23 && std::size(kHigh) == 13);
    if (id <= 22) return kLow[id];
    if (id >= 37 && id <= 49) return kHigh[id - 37];
    return std::nullopt;
}

}  // namespace calvix::xlsx
