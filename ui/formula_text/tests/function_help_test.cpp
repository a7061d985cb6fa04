/*
 * Checks the help texts from the catalogue record up to the localized signature and description.
 * Lookups accept the English name and, with the Spanish flag set, the Spanish one. A missing
 * translation falls back to English in the finished texts, but the argument helpers report it as
 * none.
 */
#include "ui/formula_text/function_help.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace calvix::ui {
namespace {

constexpr std::uint8_t kEnglishUi = 0;
constexpr std::uint8_t kSpanishUi = 1;

TEST(FunctionHelp, SignaturesInTheInterfaceLanguage) {
    struct Case {
        std::string_view name;
        bool spanish;
        std::string_view signature;
    };
    // In the TEXT row "value" has a translation but format_text has none, so both arguments stay
    // English while the separator still becomes ";". For SUM, the digit and the brackets are kept
    // around the translated base name.
    const Case cases[] = {
        {"SUM", false, "SUM(number1, [number2], ...)"},
        {"SUM", true, "SUMA(número1; [número2]; ...)"},
        {"suma", true, "SUMA(número1; [número2]; ...)"},
        {"VLOOKUP", true, "BUSCARV(valor_buscado; matriz; indicador_columnas; [ordenado])"},
        {"IF", true, "SI(prueba_lógica; [valor_si_verdadero]; [valor_si_falso])"},
        {"SUMIF", true, "SUMAR.SI(rango; criterio; [rango_suma])"},
        {"TODAY", true, "HOY()"},
        {"MAX", true, "MAX(número1; [número2]; ...)"},
        {"TEXT", true, "TEXT(value; format_text)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(localized_signature(c.name, c.spanish, c.spanish ? kSpanishUi : kEnglishUi),
                  std::optional<std::string>(c.signature))
            << c.name;
    EXPECT_EQ(localized_signature("NOSUCHFN", true, kSpanishUi), std::nullopt);
}

TEST(FunctionHelp, Descriptions) {
    EXPECT_EQ(function_description("SUM", true, kSpanishUi), "Suma los números.");
    EXPECT_EQ(function_description("SUMA", true, kSpanishUi), "Suma los números.");
    EXPECT_EQ(function_description("SUM", false, kEnglishUi),
              "Adds all the numbers in the arguments.");
    // This description has no Spanish entry, so the English sentence is returned instead of none.
    EXPECT_EQ(function_description("TEXT", true, kSpanishUi), "Formats a number as text.");
    EXPECT_EQ(function_description("NOSUCHFN", false, kEnglishUi), std::nullopt);
}

TEST(FunctionHelp, RecordsFoundIgnoringCase) {
    const auto lower = find_function_help("sum");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower, find_function_help("SUM"));
    EXPECT_EQ((*lower)["category"], "MathTrig");
    // The whole name has to match; a prefix of SUM finds nothing.
    EXPECT_EQ(find_function_help("SU"), std::nullopt);
    const auto& list = function_help_list();
    ASSERT_GT(list.size(), 100u);
    // Starts at 1 to compare each record with the one before it; equal neighbours would pass.
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(list[i - 1]["name"].get<std::string>(), list[i]["name"].get<std::string>());
}

TEST(FunctionHelp, ArgumentNames) {
    EXPECT_EQ(localize_argument_name("[number2]", kSpanishUi), "[número2]");
    EXPECT_EQ(localize_argument_name("...", kSpanishUi), "...");
    // English yields none, not the unchanged name, so a caller has to keep its own text.
    EXPECT_EQ(localize_argument_name("number1", kEnglishUi), std::nullopt);
    // One untranslated argument discards the whole list, which prevents signatures that mix two
    // languages.
    const std::vector<std::string> mixed{"value", "format_text"};
    EXPECT_EQ(localize_argument_names(mixed, kSpanishUi), std::nullopt);
}

}  // namespace
}  // namespace calvix::ui
