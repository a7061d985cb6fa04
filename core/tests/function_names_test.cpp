// core/tests/function_names_test.cpp — tests of the English–Spanish function
// name dictionary and the Spanish boolean words.
#include "core/function_names.h"

#include <gtest/gtest.h>

namespace calvix {
namespace {

// The views point at string literals, so a pair stays valid for the whole run.
struct Pair {
    std::string_view english, spanish;
};
// Spellings are in capitals because a translated name comes back in capitals whatever the case of
// the input. Each row is read in both directions, so no word may stand in two rows of the same
// column.
constexpr Pair kPairs[] = {
    {"SUM", "SUMA"},       {"AVERAGE", "PROMEDIO"},  {"IF", "SI"},           {"COUNT", "CONTAR"},
    {"SUMIF", "SUMAR.SI"}, {"COUNTIF", "CONTAR.SI"}, {"VLOOKUP", "BUSCARV"}, {"TODAY", "HOY"},
    {"NPV", "VNA"},        {"IRR", "TIR"},           {"PMT", "PAGO"},        {"PV", "VA"},
    {"FV", "VF"},          {"TRUE", "VERDADERO"},    {"FALSE", "FALSO"},
};

// The flag turns translation on. With false both functions must hand back their input, so SUM
// stays SUM and SUMA stays SUMA.
TEST(FunctionNamesTest, EveryPairTranslatesBothWays) {
    for (const Pair& p : kPairs) {
        EXPECT_EQ(to_local_function_name(true, p.english), p.spanish);
        EXPECT_EQ(to_english_function_name(true, p.spanish), p.english);
        EXPECT_EQ(to_local_function_name(false, p.english), p.english);
        EXPECT_EQ(to_english_function_name(false, p.spanish), p.spanish);
    }
}

TEST(FunctionNamesTest, ToLocal) {
    struct Case {
        bool spanish;
        std::string_view name, local;
    };
    // Only a whole name matches, ignoring ASCII case: SUMIFS is not cut to SUMIF, a trailing space
    // is not trimmed, and the UTF-8 Ü is not taken for U. What has no match, such as the already
    // Spanish BUSCARV, passes through.
    const Case cases[] = {
        {true, "sum", "SUMA"},
        {true, "Sum", "SUMA"},
        {true, "countif", "CONTAR.SI"},
        {true, "SUMIFS", "SUMIFS"},
        {true, "MAX", "MAX"},
        {true, "BUSCARV", "BUSCARV"},
        {true, "S\xC3\x9CM", "S\xC3\x9CM"},
        {true, "SUM ", "SUM "},
        {false, "sum", "sum"},
        {false, "MAX", "MAX"},
        {false, "countif", "countif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_local_function_name(c.spanish, c.name), c.local) << c.name;
}

TEST(FunctionNamesTest, ToEnglish) {
    struct Case {
        bool spanish;
        std::string_view name, english;
    };
    // SUM is no Spanish name, so it passes through even with the flag on.
    const Case cases[] = {
        {true, "buscarv", "VLOOKUP"},   {true, "Verdadero", "TRUE"}, {true, "SUM", "SUM"},
        {true, "contar.si", "COUNTIF"}, {true, "SUMA", "SUM"},       {false, "buscarv", "buscarv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_english_function_name(c.spanish, c.name), c.english) << c.name;
}

TEST(FunctionNamesTest, LocalBoolWord) {
    struct Case {
        std::string_view word;
        std::optional<bool> value;
    };
    // Falso must give an optional that holds false, which differs from nullopt, the answer for
    // English words, near misses and empty text.
    const Case cases[] = {
        {"verdadero", true},      {"VERDADERO", true},     {"Falso", false},
        {"VERDAD", std::nullopt}, {"FALSE", std::nullopt}, {"TRUE", std::nullopt},
        {"FALSOS", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(local_bool_word(c.word), c.value) << c.word;
}

}  // namespace
}  // namespace calvix
