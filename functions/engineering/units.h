// functions/engineering/units.h — the table of measurement units that
// CONVERT knows, and the lookup of a unit symbol with its prefix.
//
// The table is constant data: 103 units in 13 categories, each with its
// symbols (the first is canonical), its size in the category's base unit and
// the prefixes it accepts. Symbols are case-sensitive and occur once in the
// whole table. A symbol may carry a decimal prefix ("k", "da", "u" …) when
// its unit accepts one, or a binary prefix ("ki" … "Yi") on the two
// information units; "^2" and "^3" stand for the digits 2 and 3.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace calvix::functions {

enum class UnitCategory : std::uint8_t {
    Mass,         // gram
    Distance,     // metre
    Time,         // second
    Pressure,     // pascal
    Force,        // newton
    Energy,       // joule
    Power,        // watt
    Magnetism,    // tesla
    Temperature,  // converted through kelvin with offsets, not by factors
    Volume,       // cubic metre
    Area,         // square metre
    Information,  // bit
    Speed,        // metre per second
};

enum class UnitPrefixes : std::uint8_t { None, Decimal, DecimalAndBinary };

// The temperature scales, told apart by their formulas to and from kelvin.
enum class TemperatureScale : std::uint8_t {
    NotTemperature,
    Celsius,
    Fahrenheit,
    Kelvin,
    Rankine,
    Reaumur
};

struct UnitEntry {
    UnitCategory category;
    // One to three symbols; the first is the canonical one.
    std::string_view symbols[3];
    // The unit's size in the category's base unit; 0 for temperatures.
    double factor;
    UnitPrefixes prefixes;
    // The power a decimal prefix is raised to: 2 for "m2" and "ang2", 3 for
    // "m3" and "ang3", 1 otherwise.
    std::uint8_t power;
    TemperatureScale scale;
};

// The whole table in its order.
std::span<const UnitEntry> unit_table() noexcept;

// A unit as a symbol named it: the unit and the multiplier of its prefix
// (1 without a prefix).
struct ResolvedUnit {
    const UnitEntry* unit;
    double multiplier;
};

// The unit a symbol names, or none: "^2"/"^3" become "2"/"3", then an exact
// symbol, then a binary prefix on a unit that takes binary prefixes, then a
// decimal prefix ("da" before "d") on a unit that takes prefixes; a decimal
// prefix is raised to the unit's power unless the unit also takes binary ones.
std::optional<ResolvedUnit> lookup_unit(std::string_view text);

}  // namespace calvix::functions
