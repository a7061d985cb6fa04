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
    // The ids of East Asian dates and times, whose codes depend on the
    // language the file was made in: files name them by id alone, and
    // elsewhere they show as a plain date or time.
    if ((id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58)) return "m/d/yyyy";
    if (id >= 32 && id <= 35) return "h:mm:ss";
    return std::nullopt;
}

}  // namespace calvix::xlsx
