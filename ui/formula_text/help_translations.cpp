// ui/formula_text/help_translations.cpp — the Spanish argument names and
// function descriptions of the help texts.
#include <array>
#include <utility>

#include "ui/formula_text/function_help.h"

namespace calvix::ui {

namespace {

// The one language code this table serves; look_up answers none for any other, and callers then
// keep the English text.
constexpr std::uint8_t kSpanishLanguage = 1;

using Pair = std::pair<std::string_view, std::string_view>;

// Keys are base names without brackets or a trailing number, so "[number2]" has to be reduced to
// "number" before the lookup and put back together as "[número2]". An argument missing here, such
// as format_text, keeps the whole argument list of its function in English.
constexpr std::array<Pair, 12> kArgumentNames{{
    {"col_index_num", "indicador_columnas"},
    {"criteria", "criterio"},
    {"logical_test", "prueba_lógica"},
    {"lookup_value", "valor_buscado"},
    {"number", "número"},
    {"range", "rango"},
    {"range_lookup", "ordenado"},
    {"sum_range", "rango_suma"},
    {"table_array", "matriz"},
    {"value", "valor"},
    {"value_if_false", "valor_si_falso"},
    {"value_if_true", "valor_si_verdadero"},
}};

// The key is the complete English sentence, compared byte for byte. Rewording a description in the
// catalogue without changing its key here makes the Spanish interface show the English sentence
// again.
constexpr std::array<Pair, 10> kDescriptions{{
    {"Adds all the numbers in the arguments.", "Suma los números."},
    {"Adds the cells that meet a condition.", "Suma las celdas que cumplen un criterio."},
    {"Arithmetic mean of the numbers.", "Devuelve el promedio de los números."},
    {"Counts the cells that meet a condition.", "Cuenta las celdas que cumplen un criterio."},
    {"Counts the numbers.", "Cuenta las celdas que contienen números."},
    {"Finds a value in the first column of a table and returns the value in the same row of "
     "another column.",
     "Busca un valor en la primera columna de una tabla."},
    {"Returns one value when a condition is TRUE and another when it is FALSE.",
     "Devuelve un valor según una condición."},
    {"Returns the current date.", "Devuelve la fecha actual."},
    {"Returns the logical value FALSE.", "Devuelve el valor lógico FALSO."},
    {"Returns the logical value TRUE.", "Devuelve el valor lógico VERDADERO."},
}};

// Scans from the front, so the order of a table doesn't matter for finding a text. The returned
// view points into a string literal and stays valid for the life of the process.
template <std::size_t N>
std::optional<std::string_view> look_up(const std::array<Pair, N>& table, std::uint8_t language,
                                        std::string_view english) {
    if (language != kSpanishLanguage) return std::nullopt;
    for (const auto& [en, es] : table)
        if (en == english) return es;
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> tr_argument_name(std::uint8_t language, std::string_view english) {
    return look_up(kArgumentNames, language, english);
}

std::optional<std::string_view> tr_function_description(std::uint8_t language,
                                                        std::string_view english) {
    return look_up(kDescriptions, language, english);
}

}  // namespace calvix::ui
