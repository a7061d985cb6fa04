// functions/tests/single_cell_groups.h — the single-cell groups by name, the
// list the rows of the built catalogue are checked against.
//
// These functions take dates, rates or codes that must each come from one
// cell: a multi-cell range in a flagged position becomes #VALUE! for that
// argument instead of being lifted (an array written in the formula is still
// lifted). Each row carries its rule itself (single_cell_rule); this list
// catches a row whose rule was forgotten. Groups are checked in order; the
// first naming a function wins.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace calvix::functions {

namespace single_cell_testing {

struct Group {
    std::string_view names;  // separated by white space
    std::array<std::uint8_t, 4> flags;
    std::size_t count;  // flags in use
};

inline constexpr std::array<Group, 9> kGroups{{
    {"EOMONTH EDATE YEARFRAC WEEKNUM", {1}, 1},
    {"WORKDAY NETWORKDAYS", {1, 1, 0}, 3},
    {"WORKDAY.INTL NETWORKDAYS.INTL", {1, 1, 0, 0}, 4},
    {"ACCRINT ACCRINTM AMORDEGRC AMORLINC COUPDAYBS COUPDAYS COUPDAYSNC COUPNCD COUPNUM COUPPCD "
     "CUMIPMT CUMPRINC DISC DOLLARDE DOLLARFR DURATION EFFECT INTRATE MDURATION NOMINAL ODDFPRICE "
     "ODDFYIELD ODDLPRICE ODDLYIELD PRICE PRICEDISC PRICEMAT RECEIVED TBILLEQ TBILLPRICE "
     "TBILLYIELD "
     "YIELD YIELDDISC YIELDMAT",
     {1},
     1},
    {"FVSCHEDULE XNPV", {1, 0}, 2},
    {"XIRR", {0, 0, 1}, 3},
    {"ISEVEN ISODD QUOTIENT MROUND FACTDOUBLE SQRTPI RANDBETWEEN", {1}, 1},
    {"SERIESSUM", {1, 1, 1, 0}, 4},
    {"BIN2DEC BIN2HEX BIN2OCT DEC2BIN DEC2HEX DEC2OCT HEX2BIN HEX2DEC HEX2OCT OCT2BIN OCT2DEC "
     "OCT2HEX "
     "CONVERT DELTA GESTEP ERF ERF.PRECISE ERFC ERFC.PRECISE BESSELI BESSELJ BESSELK BESSELY "
     "COMPLEX "
     "IMABS IMAGINARY IMARGUMENT IMCONJUGATE IMCOS IMCOSH IMCOT IMCSC IMCSCH IMDIV IMEXP IMLN "
     "IMLOG10 "
     "IMLOG2 IMPOWER IMREAL IMSEC IMSECH IMSIN IMSINH IMSQRT IMSUB IMTAN",
     {1},
     1},
}};

inline constexpr bool is_separator(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

inline bool group_names(std::string_view names, std::string_view name) noexcept {
    std::size_t pos = 0;
    while (pos < names.size()) {
        while (pos < names.size() && is_separator(names[pos])) ++pos;
        std::size_t end = pos;
        while (end < names.size() && !is_separator(names[end])) ++end;
        if (end > pos && names.substr(pos, end - pos) == name) return true;
        pos = end;
    }
    return false;
}

}  // namespace single_cell_testing

// The single-cell flags of a catalogue name (upper case): the flags of the
// first group naming it, or an empty list. A list of one 1 flags every
// position; {1, 1, 0} flags the first two only.
inline std::vector<std::uint8_t> single_cell_flags_for(std::string_view name) {
    using namespace single_cell_testing;
    for (const Group& group : kGroups) {
        if (group_names(group.names, name))
            return {group.flags.begin(), group.flags.begin() + group.count};
    }
    return {};
}

}  // namespace calvix::functions
