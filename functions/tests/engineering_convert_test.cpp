// functions/tests/engineering_convert_test.cpp — CONVERT: every unit of the
// table against its category's base unit, prefixes, powers, temperatures and
// the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "functions/engineering/units.h"
#include "functions/tests/fn_call.h"
#include "functions/tests/fn_test_values.h"

namespace calvix::functions {
namespace {

using namespace testing;

// Conversions run through CONVERT by name, while the unit table is also read directly to compare
// its contents with a second list kept here. The first test takes each listed symbol to its base
// unit and back, then counts symbols so that neither list can grow alone. Temperatures stay out of
// the factor list because their scales have offsets, and they are checked by worked values
// instead. The remaining tests cover prefixes, failures and the exact order of the floating-point
// steps.
Value convert(double x, std::string_view from, std::string_view to) {
    return call_named("CONVERT", {n(x), t(from), t(to)});
}

// One unit with all its spellings. The base is itself a symbol that CONVERT accepts, so a row can
// be tested in both directions.
struct UnitRow {
    // Alternative names of the same unit, so they share one factor; "day" and "d" are both 86400
    // seconds.
    std::vector<std::string_view> symbols;
    std::string_view base;
    double factor;  // the unit in its base unit
};

// Every unit but the temperatures, with its size in the base unit.
// clang-format off
const UnitRow kUnitRows[] = {
    {{"g"}, "g", 1.0},
    {{"sg"}, "g", 14593.9029372064},
    {{"lbm"}, "g", 453.59237},
    {{"u"}, "g", 1.6605390666e-24},
    {{"ozm"}, "g", 28.349523125},
    {{"grain"}, "g", 0.06479891},
    {{"cwt", "shweight"}, "g", 45359.237},
    {{"uk_cwt", "lcwt", "hweight"}, "g", 50802.34544},
    {{"stone"}, "g", 6350.29318},
    {{"ton"}, "g", 907184.74},
    {{"uk_ton", "LTON", "brton"}, "g", 1016046.9088},
    {{"m"}, "m", 1.0},
    {{"mi"}, "m", 1609.344},
    {{"Nmi"}, "m", 1852.0},
    {{"in"}, "m", 0.0254},
    {{"ft"}, "m", 0.3048},
    {{"yd"}, "m", 0.9144},
    {{"ang"}, "m", 1e-10},
    {{"ell"}, "m", 1.143},
    {{"ly"}, "m", 9460730472580800.0},
    {{"parsec", "pc"}, "m", 3.085677581491367e16},
    {{"Picapt", "Pica"}, "m", 0.00035277777777777776},
    {{"pica"}, "m", 0.004233333333333333},
    {{"survey_mi"}, "m", 1609.347218694437},
    {{"yr"}, "sec", 31557600.0},
    {{"day", "d"}, "sec", 86400.0},
    {{"hr"}, "sec", 3600.0},
    {{"mn", "min"}, "sec", 60.0},
    {{"sec", "s"}, "sec", 1.0},
    {{"Pa", "p"}, "Pa", 1.0},
    {{"atm", "at"}, "Pa", 101325.0},
    {{"mmHg"}, "Pa", 133.322387415},
    {{"psi"}, "Pa", 6894.75729316836},
    {{"Torr"}, "Pa", 133.32236842105263},
    {{"N"}, "N", 1.0},
    {{"dyn", "dy"}, "N", 1e-5},
    {{"lbf"}, "N", 4.4482216152605},
    {{"pond"}, "N", 0.00980665},
    {{"J"}, "J", 1.0},
    {{"e"}, "J", 1e-7},
    {{"c"}, "J", 4.184},
    {{"cal"}, "J", 4.1868},
    {{"eV", "ev"}, "J", 1.602176634e-19},
    {{"HPh", "hh"}, "J", 2684519.53769617},
    {{"Wh", "wh"}, "J", 3600.0},
    {{"flb"}, "J", 1.3558179483314},
    {{"BTU", "btu"}, "J", 1055.05585262},
    {{"W", "w"}, "W", 1.0},
    {{"HP", "h"}, "W", 745.6998715822702},
    {{"PS"}, "W", 735.49875},
    {{"T"}, "T", 1.0},
    {{"ga"}, "T", 0.0001},
    {{"l", "L", "lt"}, "m3", 0.001},
    {{"tsp"}, "m3", 4.9289215937500005e-6},
    {{"tspm"}, "m3", 5e-6},
    {{"tbs"}, "m3", 1.478676478125e-5},
    {{"oz"}, "m3", 2.95735295625e-5},
    {{"cup"}, "m3", 0.0002365882365},
    {{"pt", "us_pt"}, "m3", 0.000473176473},
    {{"uk_pt"}, "m3", 0.00056826125},
    {{"qt"}, "m3", 0.000946352946},
    {{"uk_qt"}, "m3", 0.0011365225},
    {{"gal"}, "m3", 0.003785411784},
    {{"uk_gal"}, "m3", 0.00454609},
    {{"m3"}, "m3", 1.0},
    {{"mi3"}, "m3", 4168181825.44058},
    {{"Nmi3"}, "m3", 6352182208.0},
    {{"yd3"}, "m3", 0.764554857984},
    {{"ft3"}, "m3", 0.028316846592000004},
    {{"in3"}, "m3", 1.6387064e-5},
    {{"ang3"}, "m3", 1e-30},
    {{"ly3"}, "m3", 8.467866646237152e47},
    {{"Picapt3", "Pica3"}, "m3", 4.3903956618655683e-11},
    {{"barrel"}, "m3", 0.158987294928},
    {{"bushel"}, "m3", 0.03523907016688},
    {{"MTON"}, "m3", 1.13267386368},
    {{"GRT", "regton"}, "m3", 2.8316846592},
    {{"m2"}, "m2", 1.0},
    {{"ha"}, "m2", 10000.0},
    {{"ar"}, "m2", 100.0},
    {{"ft2"}, "m2", 0.09290304},
    {{"in2"}, "m2", 0.00064516},
    {{"yd2"}, "m2", 0.83612736},
    {{"mi2"}, "m2", 2589988.110336},
    {{"Nmi2"}, "m2", 3429904.0},
    {{"ang2"}, "m2", 1e-20},
    {{"ly2"}, "m2", 8.950542107481893e31},
    {{"Picapt2", "Pica2"}, "m2", 1.2445216049382715e-7},
    {{"uk_acre"}, "m2", 4046.8564224},
    {{"us_acre"}, "m2", 4046.872609874252},
    {{"Morgen"}, "m2", 2500.0},
    {{"bit"}, "bit", 1.0},
    {{"byte"}, "bit", 8.0},
    {{"m/s", "m/sec"}, "m/s", 1.0},
    {{"m/h", "m/hr"}, "m/s", 0.0002777777777777778},
    {{"mph"}, "m/s", 0.44704},
    {{"kn"}, "m/s", 0.5144444444444445},
    {{"admkn"}, "m/s", 0.5147733333333334},
};
// clang-format on

TEST(Convert, EveryUnitAgainstItsBaseUnit) {
    // Collects symbols across all rows, for two purposes: to catch a symbol listed twice, and to
    // give the total that is compared with the table at the end.
    std::set<std::string_view> seen;
    for (const UnitRow& row : kUnitRows) {
        for (std::string_view symbol : row.symbols) {
            SCOPED_TRACE(std::string(symbol));
            // insert reports false for a symbol already present, so a spelling claimed by two
            // units fails here.
            EXPECT_TRUE(seen.insert(symbol).second);
            // Each symbol names its own unit exactly, never through a prefix.
            const std::optional<ResolvedUnit> unit = lookup_unit(symbol);
            ASSERT_TRUE(unit.has_value());
            // A multiplier of 1 shows that the symbol was found as itself. The converted value
            // alone would not tell which way it was resolved.
            EXPECT_EQ(unit->multiplier, 1.0);
            const Value there = convert(1, symbol, row.base);
            ASSERT_TRUE(there.is_number()) << show(there);
            // Exact equality is possible because the base unit has the factor 1.0: multiplying 1
            // by the factor and dividing by 1.0 changes no bit.
            EXPECT_EQ(there.as_number(), row.factor);
            const Value back = convert(1, row.base, symbol);
            ASSERT_TRUE(back.is_number()) << show(back);
            // The way back divides 1 by the factor, so it must match the same single division done
            // here.
            EXPECT_EQ(back.as_number(), 1.0 / row.factor);
        }
    }
    // These eight spellings of five scales have no plain factor, so here they only need to convert
    // to kelvin at all. Adding them to the set also proves that none clashes with a symbol above.
    for (std::string_view symbol : {"C", "cel", "F", "fah", "K", "kel", "Rank", "Reau"}) {
        EXPECT_TRUE(seen.insert(symbol).second) << symbol;
        EXPECT_TRUE(convert(1, symbol, "K").is_number()) << symbol;
    }
    // The table and this list hold the same symbols.
    std::size_t symbols = 0;
    for (const UnitEntry& u : unit_table()) {
        // A table entry can have unused symbol slots, which are empty and must not be counted.
        for (std::string_view s : u.symbols) symbols += s.empty() ? 0 : 1;
    }
    // The 98 rows of the list and the five temperature scales make 103. A new unit in the table
    // needs a row here and a higher number.
    EXPECT_EQ(unit_table().size(), 103u);
    // Compares totals, so an extra spelling added to an existing unit is noticed even though the
    // number of units stays the same.
    EXPECT_EQ(symbols, seen.size());
}

TEST(Convert, PrefixesPowersAndTemperatures) {
    // On areas and volumes the prefix is raised to the unit's power: 1 km2 is 1000^2 = 1000000 m2,
    // or 100 ha. Binary prefixes count in 1024, so 1 kibyte is 1024 * 8 = 8192 bits. Kelvin takes
    // prefixes but Celsius does not. Error values in the arguments are reported before the units
    // are looked up, which is why the unknown "q" followed by #NULL! gives #NULL! and not #N/A. An
    // array of units yields one result per element.
    expect_calls({
        {"CONVERT", {n(1), t("lbm"), t("kg")}, "0.45359237"},
        {"CONVERT", {n(1), t("kibyte"), t("bit")}, "8192"},
        {"CONVERT", {n(1), t("km2"), t("ha")}, "100"},
        {"CONVERT", {n(1), t("km^2"), t("m2")}, "1000000"},
        {"CONVERT", {n(1), t("m^3"), t("cm3")}, "1000000"},
        {"CONVERT", {n(1), t("ar"), t("m2")}, "100"},
        {"CONVERT", {n(1), t("har"), t("ar")}, "100"},  // "ar" is a linear unit of area
        {"CONVERT", {n(1), t("Gibyte"), t("kbyte")}, "1073741.824"},
        {"CONVERT", {n(1), t("kbit"), t("bit")}, "1000"},
        {"CONVERT", {n(1), t("Yibit"), t("Zibit")}, "1024"},
        {"CONVERT", {n(1), t("dam"), t("m")}, "10"},
        {"CONVERT", {n(1), t("em"), t("m")}, "10"},
        {"CONVERT", {n(1), t("hm"), t("m")}, "100"},
        {"CONVERT", {n(1), t("mmHg"), t("Pa")}, "133.322387415"},  // a unit, not milli-"mHg"
        {"CONVERT", {n(1), t("kHz"), t("Hz")}, "#N/A"},
        {"CONVERT", {n(2.5), t("mi"), t("km")}, "4.02336"},
        {"CONVERT", {n(1), t("hr"), t("mn")}, "60"},
        {"CONVERT", {n(1), t("uk_ton"), t("LTON")}, "1"},
        // Temperatures go through kelvin.
        {"CONVERT", {n(68), t("F"), t("C")}, "20"},
        {"CONVERT", {n(100), t("C"), t("F")}, "212"},
        {"CONVERT", {n(1), t("K"), t("mK")}, "1000"},
        {"CONVERT", {n(5), t("cel"), t("C")}, "5"},
        {"CONVERT", {n(0), t("C"), t("K")}, "273.15"},
        {"CONVERT", {n(0), t("K"), t("Rank")}, "0"},
        {"CONVERT", {n(100), t("C"), t("Reau")}, "80"},
        {"CONVERT", {n(491.67), t("Rank"), t("F")}, "32"},
        {"CONVERT", {n(300), t("kK"), t("K")}, "300000"},
        // Unknown units, prefixes on units that take none, mixed categories.
        {"CONVERT", {n(1), t("kmi"), t("m")}, "#N/A"},
        {"CONVERT", {n(1), t("kim"), t("m")}, "#N/A"},
        {"CONVERT", {n(1), t("M"), t("m")}, "#N/A"},
        {"CONVERT", {n(1), t("KG"), t("g")}, "#N/A"},
        {"CONVERT", {n(1), t("m"), t("g")}, "#N/A"},
        {"CONVERT", {n(1), t("kC"), t("K")}, "#N/A"},
        {"CONVERT", {n(1), t(""), t("m")}, "#N/A"},
        {"CONVERT", {n(1), t("k"), t("m")}, "#N/A"},
        {"CONVERT", {n(1), t("m"), t("m ")}, "#N/A"},
        {"CONVERT", {n(1), t("C"), t("m")}, "#N/A"},
        // Argument errors in order; the unit text of a number is unknown.
        {"CONVERT", {t("x"), t("m"), t("ft")}, "#VALUE!"},
        {"CONVERT", {n(1), n(5), t("m")}, "#N/A"},
        {"CONVERT", {written(err(ErrorKind::Ref)), written(err(ErrorKind::Div0)), t("m")}, "#REF!"},
        {"CONVERT",
         {n(1), written(err(ErrorKind::Div0)), written(err(ErrorKind::Null))},
         "#DIV/0!"},
        {"CONVERT", {n(1), t("q"), written(err(ErrorKind::Null))}, "#NULL!"},
        // Overflow.
        {"CONVERT", {n(1e300), t("ly3"), t("m3")}, "#NUM!"},
        {"CONVERT",
         {written(num(1)), written(arr(1, 2, {txt("m"), txt("km")})), t("m")},
         "{1,1000}"},
    });
}

TEST(Convert, PrefixedUnitsScaleExactlyAsWritten) {
    // The prefix multiplies the number after the factor: (pf · (x · f)) / (pt · ft).
    const double x = 3.7;
    const Value got = convert(x, "Mcal", "kJ");
    ASSERT_TRUE(got.is_number());
    // Floating-point multiplication is not associative, so merging prefix and factor first could
    // change the last bit. Worked through: 3.7 * 4.1868 = 15.49116, times 1e6 and divided by 1e3
    // gives 15491.16 kJ. The comparison is exact, so any regrouping that alters the double fails.
    EXPECT_EQ(got.as_number(), (1e6 * (x * 4.1868)) / (1e3 * 1.0));
    const Value area = convert(x, "mm2", "m2");
    ASSERT_TRUE(area.is_number());
    // Only the prefix is squared. The factor already belongs to the square metre as a whole, so
    // 3.7 mm2 becomes 1e-6 * 3.7 = 3.7e-6 m2.
    EXPECT_EQ(area.as_number(), (std::pow(1e-3, 2) * (x * 1.0)) / (1.0 * 1.0));
}

}  // namespace
}  // namespace calvix::functions
