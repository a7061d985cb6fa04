// functions/information/catalogue.cpp — the rows of the information,
// logical, web and cube section: the information, web and cube rows here,
// the logical and conditional ones from their families' tables.
#include "functions/information/catalogue.h"

#include "functions/conditional/catalogue.h"
#include "functions/information/error_type.h"
#include "functions/information/info.h"
#include "functions/information/is_functions.h"
#include "functions/information/links.h"
#include "functions/information/parity.h"
#include "functions/information/unavailable.h"
#include "functions/limits.h"
#include "functions/logical/catalogue.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

void append(std::vector<FunctionEntry>& rows, std::vector<FunctionEntry> more) {
    for (FunctionEntry& row : more) rows.push_back(std::move(row));
}

// ISEVEN and ISODD read one number that must come from one cell.
FunctionEntry single_cell(FunctionEntry row) {
    row.single_cell_rule = "1";
    return row;
}

}  // namespace

std::vector<FunctionEntry> information_section() {
    constexpr ArgKind S = ArgKind::Scalar;
    constexpr ArgKind W = ArgKind::Whole;
    constexpr std::uint32_t kAny = kUnlimitedArgs;
    using C = FunctionCategory;
    const auto row = section_row;
    // clang-format off
    std::vector<FunctionEntry> rows = {
        row("ISBLANK", "ISBLANK(value)", "TRUE when the value refers to an empty cell.", 1, 1, S, C::Information, fn_isblank),
        row("ISERR", "ISERR(value)", "TRUE when the value is any error other than #N/A.", 1, 1, S, C::Information, fn_iserr),
        row("ISERROR", "ISERROR(value)", "TRUE when the value is any error.", 1, 1, S, C::Information, fn_iserror),
        row("ISNA", "ISNA(value)", "TRUE when the value is the #N/A error.", 1, 1, S, C::Information, fn_isna),
        row("ISNUMBER", "ISNUMBER(value)", "TRUE when the value is a number.", 1, 1, S, C::Information, fn_isnumber),
        row("ISTEXT", "ISTEXT(value)", "TRUE when the value is text.", 1, 1, S, C::Information, fn_istext),
        row("ISNONTEXT", "ISNONTEXT(value)", "TRUE when the value is anything other than text.", 1, 1, S, C::Information, fn_isnontext),
        row("ISLOGICAL", "ISLOGICAL(value)", "TRUE when the value is TRUE or FALSE.", 1, 1, S, C::Information, fn_islogical),
        single_cell(row("ISEVEN", "ISEVEN(number)", "TRUE when the integer part of a number is even.", 1, 1, S, C::Information, fn_iseven)),
        single_cell(row("ISODD", "ISODD(number)", "TRUE when the integer part of a number is odd.", 1, 1, S, C::Information, fn_isodd)),
        row("TYPE", "TYPE(value)", "Returns a code for the kind of value: 1 number, 2 text, 4 logical, 16 error, 64 array.", 1, 1, W, C::Information, fn_type),
        row("ERROR.TYPE", "ERROR.TYPE(error_val)", "Returns the number identifying an error value, or #N/A if it is not an error.", 1, 1, S, C::Information, fn_error_type),
        row("NA", "NA()", "Returns the #N/A error value.", 0, 0, S, C::Information, fn_na),
        row("N", "N(value)", "Converts a value to a number: numbers stay, TRUE is 1, everything else is 0.", 1, 1, W, C::Information, fn_n),
        volatile_when_collected(row("INFO", "INFO(type_text)", "Returns information about the operating environment.", 1, 1, S, C::Information, fn_info)),
    };
    append(rows, logical_section());
    append(rows, conditional_section());
    append(rows, {
        row("HYPERLINK", "HYPERLINK(link_location, [friendly_name])", "Creates a link; the cell shows the friendly name, or the link itself.", 1, 2, S, C::Information, fn_hyperlink),
        row("ENCODEURL", "ENCODEURL(text)", "Percent-encodes text for use in a URL.", 1, 1, S, C::Web, fn_encodeurl),
        row("WEBSERVICE", "WEBSERVICE(url)", "Fetches data from a web service (not available; returns #VALUE!).", 1, 1, S, C::Web, fn_web_unavailable),
        row("FILTERXML", "FILTERXML(xml, xpath)", "Extracts data from XML with an XPath (not available; returns #VALUE!).", 2, 2, S, C::Web, fn_web_unavailable),
        row("CUBEKPIMEMBER", "CUBEKPIMEMBER(connection, kpi_name, kpi_property, [caption])", "Returns a key performance indicator property from a cube (no cube connections; #N/A).", 3, 4, W, C::Cube, fn_cube_unavailable),
        row("CUBEMEMBER", "CUBEMEMBER(connection, member_expression, [caption])", "Returns a member or tuple from a cube (no cube connections; #N/A).", 2, 3, W, C::Cube, fn_cube_unavailable),
        row("CUBEMEMBERPROPERTY", "CUBEMEMBERPROPERTY(connection, member_expression, property)", "Returns a property of a cube member (no cube connections; #N/A).", 3, 3, W, C::Cube, fn_cube_unavailable),
        row("CUBERANKEDMEMBER", "CUBERANKEDMEMBER(connection, set_expression, rank, [caption])", "Returns the nth member of a cube set (no cube connections; #N/A).", 3, 4, W, C::Cube, fn_cube_unavailable),
        row("CUBESET", "CUBESET(connection, set_expression, [caption], [sort_order], [sort_by])", "Defines a set of cube members (no cube connections; #N/A).", 2, 5, W, C::Cube, fn_cube_unavailable),
        row("CUBESETCOUNT", "CUBESETCOUNT(set)", "Counts the items in a cube set (no cube connections; #N/A).", 1, 1, W, C::Cube, fn_cube_unavailable),
        row("CUBEVALUE", "CUBEVALUE(connection, [member_expression1], ...)", "Returns an aggregated value from a cube (no cube connections; #N/A).", 1, kAny, W, C::Cube, fn_cube_unavailable),
    });
    // clang-format on
    return rows;
}

}  // namespace calvix::functions
