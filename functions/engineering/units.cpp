// functions/engineering/units.cpp — the unit table and symbol lookup.
#include "functions/engineering/units.h"

#include <array>
#include <cmath>
#include <string>

namespace calvix::functions {

namespace {

using enum UnitCategory;
// Resolves the text of a unit symbol to an entry of a constant table and the multiplier of its
// prefix. The first lookup builds a SymbolIndex over the table, which is only read from then on.
// lookup_unit drops the carets of exponents and passes the text to resolve, which asks the index
// for the whole text first and then for what is left after each prefix. Results point into kUnits,
// which has static storage, so they stay valid for the whole run.
constexpr UnitPrefixes kNone = UnitPrefixes::None;
constexpr UnitPrefixes kDec = UnitPrefixes::Decimal;
// Accepts both families of prefix: "kbit" is 1000 bits and "kibit" is 1024. Only "bit" and "byte"
// carry it, both with power 1.
constexpr UnitPrefixes kBin = UnitPrefixes::DecimalAndBinary;
// Marks a row whose factor is a real size. The temperature rows name a scale instead and hold a
// factor of 0.0, so code that multiplies or divides by the factor has to test the scale first.
constexpr TemperatureScale kNo = TemperatureScale::NotTemperature;

// Factors are the doubles nearest to the decimal values written.
// clang-format off
constexpr UnitEntry kUnits[] = {
    {Mass, {"g"}, 1.0, kDec, 1, kNo},
    {Mass, {"sg"}, 14593.9029372064, kNone, 1, kNo},
    {Mass, {"lbm"}, 453.59237, kNone, 1, kNo},
    {Mass, {"u"}, 1.6605390666e-24, kDec, 1, kNo},
    {Mass, {"ozm"}, 28.349523125, kNone, 1, kNo},
    {Mass, {"grain"}, 0.06479891, kNone, 1, kNo},
    {Mass, {"cwt", "shweight"}, 45359.237, kNone, 1, kNo},
    {Mass, {"uk_cwt", "lcwt", "hweight"}, 50802.34544, kNone, 1, kNo},
    {Mass, {"stone"}, 6350.29318, kNone, 1, kNo},
    {Mass, {"ton"}, 907184.74, kNone, 1, kNo},
    {Mass, {"uk_ton", "LTON", "brton"}, 1016046.9088, kNone, 1, kNo},
    {Distance, {"m"}, 1.0, kDec, 1, kNo},
    {Distance, {"mi"}, 1609.344, kNone, 1, kNo},
    {Distance, {"Nmi"}, 1852.0, kNone, 1, kNo},
    {Distance, {"in"}, 0.0254, kNone, 1, kNo},
    {Distance, {"ft"}, 0.3048, kNone, 1, kNo},
    {Distance, {"yd"}, 0.9144, kNone, 1, kNo},
    {Distance, {"ang"}, 1e-10, kDec, 1, kNo},
    {Distance, {"ell"}, 1.143, kNone, 1, kNo},
    {Distance, {"ly"}, 9460730472580800.0, kDec, 1, kNo},
    {Distance, {"parsec", "pc"}, 3.085677581491367e16, kDec, 1, kNo},
    {Distance, {"Picapt", "Pica"}, 0.00035277777777777776, kNone, 1, kNo},
    {Distance, {"pica"}, 0.004233333333333333, kNone, 1, kNo},
    {Distance, {"survey_mi"}, 1609.347218694437, kNone, 1, kNo},
    {Time, {"yr"}, 31557600.0, kNone, 1, kNo},
    {Time, {"day", "d"}, 86400.0, kNone, 1, kNo},
    {Time, {"hr"}, 3600.0, kNone, 1, kNo},
    {Time, {"mn", "min"}, 60.0, kNone, 1, kNo},
    {Time, {"sec", "s"}, 1.0, kDec, 1, kNo},
    {Pressure, {"Pa", "p"}, 1.0, kDec, 1, kNo},
    {Pressure, {"atm", "at"}, 101325.0, kDec, 1, kNo},
    {Pressure, {"mmHg"}, 133.322387415, kDec, 1, kNo},
    {Pressure, {"psi"}, 6894.75729316836, kNone, 1, kNo},
    {Pressure, {"Torr"}, 133.32236842105263, kNone, 1, kNo},
    {Force, {"N"}, 1.0, kDec, 1, kNo},
    {Force, {"dyn", "dy"}, 1e-5, kDec, 1, kNo},
    {Force, {"lbf"}, 4.4482216152605, kNone, 1, kNo},
    {Force, {"pond"}, 0.00980665, kDec, 1, kNo},
    {Energy, {"J"}, 1.0, kDec, 1, kNo},
    {Energy, {"e"}, 1e-7, kDec, 1, kNo},
    {Energy, {"c"}, 4.184, kDec, 1, kNo},
    {Energy, {"cal"}, 4.1868, kDec, 1, kNo},
    {Energy, {"eV", "ev"}, 1.602176634e-19, kDec, 1, kNo},
    {Energy, {"HPh", "hh"}, 2684519.53769617, kNone, 1, kNo},
    {Energy, {"Wh", "wh"}, 3600.0, kDec, 1, kNo},
    {Energy, {"flb"}, 1.3558179483314, kNone, 1, kNo},
    {Energy, {"BTU", "btu"}, 1055.05585262, kNone, 1, kNo},
    {Power, {"W", "w"}, 1.0, kDec, 1, kNo},
    {Power, {"HP", "h"}, 745.6998715822702, kNone, 1, kNo},
    {Power, {"PS"}, 735.49875, kNone, 1, kNo},
    {Magnetism, {"T"}, 1.0, kDec, 1, kNo},
    {Magnetism, {"ga"}, 0.0001, kDec, 1, kNo},
    {Temperature, {"C", "cel"}, 0.0, kNone, 1, TemperatureScale::Celsius},
    {Temperature, {"F", "fah"}, 0.0, kNone, 1, TemperatureScale::Fahrenheit},
    {Temperature, {"K", "kel"}, 0.0, kDec, 1, TemperatureScale::Kelvin},
    {Temperature, {"Rank"}, 0.0, kNone, 1, TemperatureScale::Rankine},
    {Temperature, {"Reau"}, 0.0, kNone, 1, TemperatureScale::Reaumur},
    {Volume, {"l", "L", "lt"}, 0.001, kDec, 1, kNo},
    {Volume, {"tsp"}, 4.9289215937500005e-6, kNone, 1, kNo},
    {Volume, {"tspm"}, 5e-6, kNone, 1, kNo},
    {Volume, {"tbs"}, 1.478676478125e-5, kNone, 1, kNo},
    {Volume, {"oz"}, 2.95735295625e-5, kNone, 1, kNo},
    {Volume, {"cup"}, 0.0002365882365, kNone, 1, kNo},
    {Volume, {"pt", "us_pt"}, 0.000473176473, kNone, 1, kNo},
    {Volume, {"uk_pt"}, 0.00056826125, kNone, 1, kNo},
    {Volume, {"qt"}, 0.000946352946, kNone, 1, kNo},
    {Volume, {"uk_qt"}, 0.0011365225, kNone, 1, kNo},
    {Volume, {"gal"}, 0.003785411784, kNone, 1, kNo},
    {Volume, {"uk_gal"}, 0.00454609, kNone, 1, kNo},
    {Volume, {"m3"}, 1.0, kDec, 3, kNo},
    {Volume, {"mi3"}, 4168181825.44058, kNone, 1, kNo},
    {Volume, {"Nmi3"}, 6352182208.0, kNone, 1, kNo},
    {Volume, {"yd3"}, 0.764554857984, kNone, 1, kNo},
    {Volume, {"ft3"}, 0.028316846592000004, kNone, 1, kNo},
    {Volume, {"in3"}, 1.6387064e-5, kNone, 1, kNo},
    {Volume, {"ang3"}, 1e-30, kDec, 3, kNo},
    {Volume, {"ly3"}, 8.467866646237152e47, kNone, 1, kNo},
    {Volume, {"Picapt3", "Pica3"}, 4.3903956618655683e-11, kNone, 1, kNo},
    {Volume, {"barrel"}, 0.158987294928, kNone, 1, kNo},
    {Volume, {"bushel"}, 0.03523907016688, kNone, 1, kNo},
    {Volume, {"MTON"}, 1.13267386368, kNone, 1, kNo},
    {Volume, {"GRT", "regton"}, 2.8316846592, kNone, 1, kNo},
    {Area, {"m2"}, 1.0, kDec, 2, kNo},
    {Area, {"ha"}, 10000.0, kNone, 1, kNo},
    {Area, {"ar"}, 100.0, kDec, 1, kNo},
    {Area, {"ft2"}, 0.09290304, kNone, 1, kNo},
    {Area, {"in2"}, 0.00064516, kNone, 1, kNo},
    {Area, {"yd2"}, 0.83612736, kNone, 1, kNo},
    {Area, {"mi2"}, 2589988.110336, kNone, 1, kNo},
    {Area, {"Nmi2"}, 3429904.0, kNone, 1, kNo},
    {Area, {"ang2"}, 1e-20, kDec, 2, kNo},
    {Area, {"ly2"}, 8.950542107481893e31, kNone, 1, kNo},
    {Area, {"Picapt2", "Pica2"}, 1.2445216049382715e-7, kNone, 1, kNo},
    {Area, {"uk_acre"}, 4046.8564224, kNone, 1, kNo},
    {Area, {"us_acre"}, 4046.872609874252, kNone, 1, kNo},
    {Area, {"Morgen"}, 2500.0, kNone, 1, kNo},
    {Information, {"bit"}, 1.0, kBin, 1, kNo},
    {Information, {"byte"}, 8.0, kBin, 1, kNo},
    {Speed, {"m/s", "m/sec"}, 1.0, kDec, 1, kNo},
    {Speed, {"m/h", "m/hr"}, 0.0002777777777777778, kDec, 1, kNo},
    {Speed, {"mph"}, 0.44704, kNone, 1, kNo},
    {Speed, {"kn"}, 0.5144444444444445, kNone, 1, kNo},
    {Speed, {"admkn"}, 0.5147733333333334, kNone, 1, kNo},
};
// clang-format on
static_assert(std::size(kUnits) == 103);

struct Prefix {
    std::string_view text;
    double value;
};

// In the order they are tried: "da" must come before "d".
constexpr Prefix kDecimalPrefixes[] = {
    {"da", 1e1}, {"Y", 1e24}, {"Z", 1e21},  {"E", 1e18},  {"P", 1e15},  {"T", 1e12},  {"G", 1e9},
    {"M", 1e6},  {"k", 1e3},  {"h", 1e2},   {"e", 1e1},   {"d", 1e-1},  {"c", 1e-2},  {"m", 1e-3},
    {"u", 1e-6}, {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}, {"a", 1e-18}, {"z", 1e-21}, {"y", 1e-24},
};

// Hexadecimal floats give the powers of two exactly: 0x1p10 is 1024. These stand apart from the
// decimal list because resolve tries them first, on fewer units, and never raises them to the
// unit's power.
constexpr Prefix kBinaryPrefixes[] = {
    {"ki", 0x1p10}, {"Mi", 0x1p20}, {"Gi", 0x1p30}, {"Ti", 0x1p40},
    {"Pi", 0x1p50}, {"Ei", 0x1p60}, {"Zi", 0x1p70}, {"Yi", 0x1p80},
};

// The symbols of the table in an open-addressing hash table, so a symbol is
// found with one hash and a probe or two rather than by scanning. Built once,
// then read-only.
class SymbolIndex {
  public:
    // Enters every symbol as its own slot, so "l", "L" and "lt" all lead to the same entry.
    // Nothing checks for repeats: if a symbol stood twice in kUnits, the later one would land
    // further along the probe chain and find would go on returning the earlier.
    SymbolIndex() {
        for (const UnitEntry& u : kUnits) {
            for (std::string_view s : u.symbols) {
                // The array of three symbols is padded with empty views where a unit has fewer.
                if (s.empty()) continue;
                std::size_t i = hash(s) & kMask;
                while (slots_[i].unit != nullptr) i = (i + 1) & kMask;
                // Stores a view and a pointer, no copies; both refer to constant data that
                // outlives the index.
                slots_[i] = {s, &u};
            }
        }
        // Powers are worked out here once so that a lookup needs no std::pow. Row p follows the
        // order of kDecimalPrefixes and column power - 1 holds the power: for "k", 1e3, 1e6 and
        // 1e9.
        for (std::size_t p = 0; p < std::size(kDecimalPrefixes); ++p) {
            for (int power = 1; power <= 3; ++power) {
                decimal_powers_[p][power - 1] = std::pow(kDecimalPrefixes[p].value, power);
            }
        }
    }

    // Walks the same probe sequence as the constructor, from the hashed slot onwards and wrapping
    // at the end. The first free slot proves the symbol absent, which holds because entries are
    // never removed.
    const UnitEntry* find(std::string_view symbol) const noexcept {
        // A bare prefix such as "k" leaves an empty rest in resolve, and that names no unit.
        if (symbol.empty()) return nullptr;
        for (std::size_t i = hash(symbol) & kMask;; i = (i + 1) & kMask) {
            const Slot& slot = slots_[i];
            if (slot.unit == nullptr) return nullptr;
            if (slot.symbol == symbol) return slot.unit;
        }
    }

    // Decimal prefix `p` raised to `power` (1 to 3).
    double decimal_power(std::size_t p, int power) const noexcept {
        // Neither index is checked: p must be a position in kDecimalPrefixes, and power must lie
        // in the range above.
        return decimal_powers_[p][power - 1];
    }

  private:
    // Well above the 140-odd symbols, so probes stay short.
    static constexpr std::size_t kSlots = 512;
    // Masking replaces a modulo, which works only while kSlots is a power of two.
    static constexpr std::size_t kMask = kSlots - 1;

    // A null unit means the slot is free, so the array must start out value-initialized.
    struct Slot {
        std::string_view symbol;
        const UnitEntry* unit = nullptr;
    };

    // FNV-1a over the bytes; symbols are a few ASCII letters.
    static std::size_t hash(std::string_view s) noexcept {
        std::uint64_t h = 14695981039346656037ull;
        // Reading bytes as unsigned char keeps those above 127 from being sign-extended; the
        // product wraps modulo 2^64 by design.
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
        // Folds high bits into the low ones, since the mask keeps just the lowest nine.
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    std::array<Slot, kSlots> slots_{};
    std::array<std::array<double, 3>, std::size(kDecimalPrefixes)> decimal_powers_{};
};

// Counts three symbols per unit, the most an entry can hold: 309 for 103 units. Inserting and
// searching both stop at a free slot, so a full index would loop forever. The 512 repeats the
// private kSlots and must change with it.
static_assert(std::size(kUnits) * 3 < 512, "the symbol index needs free slots");

const SymbolIndex& symbol_index() {
    // A function-local static is built on the first call, and the language makes that
    // initialization thread-safe; later calls share the const object without a lock.
    static const SymbolIndex index;
    return index;
}

// "^2" and "^3" replaced by "2" and "3", left to right.
std::string without_carets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The length test keeps a trailing caret from reading past the end. Other carets stay, so
        // "m^4" remains as it is and matches no symbol, while "km^2" becomes "km2".
        if (text[i] == '^' && i + 1 < text.size() && (text[i + 1] == '2' || text[i + 1] == '3'))
            continue;
        out.push_back(text[i]);
    }
    return out;
}

std::optional<ResolvedUnit> resolve(std::string_view text) {
    const SymbolIndex& index = symbol_index();
    // The whole text goes first so that a symbol wins over a prefixed reading: "pc" is the parsec,
    // not "p" on the energy unit "c".
    if (const UnitEntry* u = index.find(text)) return ResolvedUnit{u, 1.0};
    for (const Prefix& p : kBinaryPrefixes) {
        if (!text.starts_with(p.text)) continue;
        const UnitEntry* u = index.find(text.substr(p.text.size()));
        // A unit without binary prefixes is passed over: "kim" leaves "m" here, then "im" after
        // "k", and so ends with no result.
        if (u != nullptr && u->prefixes == UnitPrefixes::DecimalAndBinary)
            return ResolvedUnit{u, p.value};
    }
    for (std::size_t i = 0; i < std::size(kDecimalPrefixes); ++i) {
        const Prefix& p = kDecimalPrefixes[i];
        if (!text.starts_with(p.text)) continue;
        const UnitEntry* u = index.find(text.substr(p.text.size()));
        // Goes on rather than giving up, since a shorter prefix may still fit: "dar" fails as "da"
        // with "r" but succeeds as "d" with "ar".
        if (u == nullptr || u->prefixes == UnitPrefixes::None) continue;
        if (u->prefixes == UnitPrefixes::DecimalAndBinary) return ResolvedUnit{u, p.value};
        // The prefix scales the length, not the area or volume: "km2" gives 1e3 squared, 1e6, and
        // "cm3" gives 1e-2 cubed, 1e-6.
        return ResolvedUnit{u, index.decimal_power(i, u->power)};
    }
    return std::nullopt;
}

}  // namespace

std::span<const UnitEntry> unit_table() noexcept {
    return kUnits;
}

// Text without a caret is resolved in place, with no string built. Otherwise the temporary string
// lives until resolve returns, and the result keeps no view of it.
std::optional<ResolvedUnit> lookup_unit(std::string_view text) {
    if (text.find('^') == std::string_view::npos) return resolve(text);
    return resolve(without_carets(text));
}

}  // namespace calvix::functions
