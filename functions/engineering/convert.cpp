// functions/engineering/convert.cpp — CONVERT by factors, temperatures
// through kelvin.
#include "functions/engineering/convert.h"

#include <string>

#include "functions/engineering/text_arg.h"

namespace calvix::functions {

// Converts a measurement between two units of one category. Most categories need only a ratio of
// factors, but temperature scales have different zero points, so those go through kelvin with one
// function in and its inverse out. The worker reads the arguments, resolves both unit names,
// compares their categories and then picks one of the two routes.
double to_kelvin(TemperatureScale scale, double x) noexcept {
    switch (scale) {
        case TemperatureScale::Celsius:
            return x + 273.15;
        case TemperatureScale::Fahrenheit:
            return ((x + (-32.0)) * 5.0) / 9.0 + 273.15;
        case TemperatureScale::Rankine:
            return (x * 5.0) / 9.0;
        case TemperatureScale::Reaumur:
            return x * 1.25 + 273.15;
        case TemperatureScale::Kelvin:
        case TemperatureScale::NotTemperature:
            return x;
    }
    return x;
}

// Undoes to_kelvin scale by scale, so a change to one must be mirrored in the other. 212
// Fahrenheit goes in as 373.15 and comes back as 100 · 9 / 5 + 32 = 212.
double from_kelvin(TemperatureScale scale, double kelvin) noexcept {
    switch (scale) {
        case TemperatureScale::Celsius:
            return kelvin + (-273.15);
        case TemperatureScale::Fahrenheit:
            return ((kelvin + (-273.15)) * 9.0) / 5.0 + 32.0;
        case TemperatureScale::Rankine:
            return (kelvin * 9.0) / 5.0;
        case TemperatureScale::Reaumur:
            return (kelvin + (-273.15)) / 1.25;
        case TemperatureScale::Kelvin:
        case TemperatureScale::NotTemperature:
            return kelvin;
    }
    return kelvin;
}

FnResult convert_units(Args args) {
    calvix::Expected<double, ErrorKind> number = arg_number(args, 0);
    if (!number) return number.error();
    std::string from_storage;
    calvix::Expected<std::string_view, ErrorKind> from_text = arg_text_view(args, 1, from_storage);
    if (!from_text) return from_text.error();
    // A second buffer, because both views are used after this point and sharing one could
    // overwrite the first text.
    std::string to_storage;
    calvix::Expected<std::string_view, ErrorKind> to_text = arg_text_view(args, 2, to_storage);
    if (!to_text) return to_text.error();

    // Lookups start only once all three arguments have been read, so an error in the last argument
    // wins over an unknown first unit.
    const std::optional<ResolvedUnit> from = lookup_unit(*from_text);
    if (!from) return ErrorKind::NA;
    const std::optional<ResolvedUnit> to = lookup_unit(*to_text);
    if (!to) return ErrorKind::NA;
    if (from->unit->category != to->unit->category) return ErrorKind::NA;

    if (from->unit->category == UnitCategory::Temperature) {
        // Returns the input untouched, since adding and then removing 273.15 could change its last
        // digits.
        if (from->unit == to->unit && from->multiplier == to->multiplier) return *number;
        // The source multiplier applies before the offset and the target one after it. With a
        // multiplier of 1000 on kelvin, 1 becomes 1000 K, or 726.85 Celsius.
        return from_kelvin(to->unit->scale,
                           to_kelvin(from->unit->scale, *number * from->multiplier)) /
               to->multiplier;
    }
    // Scales up by the source unit and down by the target. With number 2, source factor 3 and
    // multiplier 1000, target factor 6 and multiplier 1, the result is 6000 / 6 = 1000.
    return (from->multiplier * (*number * from->unit->factor)) /
           (to->multiplier * to->unit->factor);
}

Value fn_convert(Args args, EvalContext&) {
    return finish_result(convert_units(args));
}

}  // namespace calvix::functions
