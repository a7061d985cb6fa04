// core/function_names.cpp — the English–Spanish function-name dictionary and
// its look-ups in both directions.
#include "core/function_names.h"

#include <array>

#include "core/name_compare.h"

namespace calvix {

namespace {

// Both views point at string literals, so a name returned from a pair stays valid for the whole
// run.
struct NamePair {
    std::string_view english;
    std::string_view spanish;
};

// Searched in this order; the first match wins.
constexpr std::array<NamePair, 15> kDictionary{{
    {"SUM", "SUMA"},
    {"AVERAGE", "PROMEDIO"},
    {"IF", "SI"},
    {"COUNT", "CONTAR"},
    {"SUMIF", "SUMAR.SI"},
    {"COUNTIF", "CONTAR.SI"},
    {"VLOOKUP", "BUSCARV"},
    {"TODAY", "HOY"},
    {"NPV", "VNA"},
    {"IRR", "TIR"},
    {"PMT", "PAGO"},
    {"PV", "VA"},
    {"FV", "VF"},
    {"TRUE", "VERDADERO"},
    {"FALSE", "FALSO"},
}};

}  // namespace

std::string_view to_local_function_name(bool spanish, std::string_view name) noexcept {
    if (!spanish) return name;
    for (const NamePair& pair : kDictionary) {
        if (eq_ignore_ascii_case(name, pair.english)) return pair.spanish;
    }
    // An unmatched name comes back as the caller's own view, with its case kept and only as
    // long-lived as the caller's text; a match takes the table's capitals ("sumif" gives
    // "SUMAR.SI").
    return name;
}

std::string_view to_english_function_name(bool spanish, std::string_view name) noexcept {
    if (!spanish) return name;
    for (const NamePair& pair : kDictionary) {
        if (eq_ignore_ascii_case(name, pair.spanish)) return pair.english;
    }
    // An English name typed in Spanish mode also ends here: "SUM" equals no Spanish entry and
    // passes through unchanged.
    return name;
}

// Takes no language flag, so the caller decides when Spanish words apply; "TRUE" gives nullopt.
// The two words repeat the dictionary's last pairs and must change with them.
std::optional<bool> local_bool_word(std::string_view word) noexcept {
    if (eq_ignore_ascii_case(word, "VERDADERO")) return true;
    if (eq_ignore_ascii_case(word, "FALSO")) return false;
    return std::nullopt;
}

}  // namespace calvix
