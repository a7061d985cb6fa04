// calc/eval/cell_format_code.cpp — CELL("format") codes.
#include "calc/eval/cell_format_code.h"

namespace calvix::calc {

std::size_t format_decimals(std::string_view format) noexcept {
    const std::size_t point = format.find('.');
    if (point == std::string_view::npos) return 0;
    std::size_t n = 0;
    for (std::size_t i = point + 1; i < format.size() && format[i] == '0'; ++i) ++n;
    return n;
}

std::string cell_format_code(std::string_view format) {
    std::string f(format);
    for (char& c : f)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const auto has = [&f](char c) { return f.find(c) != std::string::npos; };
    const auto with_decimals = [&f](char letter) {
        return letter + std::to_string(format_decimals(f));
    };
    // The first rule that holds decides, in this order: a currency code
    // holding a date part is currency, a percent holding "e" is percent.
    if (f == "general") return "G";
    if (has('%')) return with_decimals('P');
    if (has('e') && has('0')) return with_decimals('S');
    if (has('$')) return with_decimals('C');
    if (has('y') || has('d')) return "D1";
    if (has('h')) return "D9";
    if (has(',')) return with_decimals(',');
    return with_decimals('F');
}

}  // namespace calvix::calc
