// functions/information/info.cpp — INFO.
//
// The answers are fixed: a formula's result must not depend on the machine
// it is calculated on, so nothing here looks at the real environment.
#include "functions/information/info.h"

#include <array>
#include <string>
#include <string_view>

#include "functions/results.h"

namespace calvix::functions {

namespace {

struct InfoAnswer {
    std::string_view keyword;
    std::string_view text;  // empty: the answer is `number`
    double number;
};

constexpr std::array<InfoAnswer, 7> kAnswers{{
    {"directory", "/", 0},
    {"numfile", "", 1},
    {"origin", "$A:$A$1", 0},
    {"osversion", "Tessary", 0},
    {"recalc", "Automatic", 0},
    {"release", "16.0", 0},
    {"system", "pcdos", 0},
}};

}  // namespace

Value fn_info(Args args, EvalContext&) {
    calvix::Expected<std::string, ErrorKind> keyword = arg_text(args, 0);
    if (!keyword) return finish_result(keyword.error());
    for (char& c : *keyword) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const InfoAnswer& a : kAnswers) {
        if (a.keyword != *keyword) continue;
        if (a.text.empty()) return finish_result(a.number);
        return finish_result(Value::text_from_str(a.text));
    }
    return finish_result(ErrorKind::Value);
}

}  // namespace calvix::functions
