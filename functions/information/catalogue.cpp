// functions/information/catalogue.cpp — the rows of the information,
// logical, web and cube section.
#include "functions/information/catalogue.h"

#include "functions/conditional/conditional.h"
#include "functions/information/error_type.h"
#include "functions/information/info.h"
#include "functions/information/links.h"
#include "functions/information/parity.h"
#include "functions/information/unavailable.h"
#include "functions/information/value_tests.h"
#include "functions/limits.h"
#include "functions/logical/logical.h"

namespace calvix::functions {

namespace {

constexpr ArgKind S = ArgKind::Scalar;
constexpr ArgKind W = ArgKind::Whole;
constexpr std::uint32_t kAny = kUnlimitedArgs;

using C = FunctionCategory;

// One row; every row of this section has a single argument kind, which the
// positions beyond the first repeat.
FunctionSpec row(std::string_view name, std::string_view signature, std::string_view description,
                 std::uint32_t min_args, std::uint32_t max_args, ArgKind kind, FunctionCategory category,
                 FunctionImpl implementation) {
    FunctionSpec made;
    made.name = name;
    made.arg_kinds = {kind};
    made.signature = signature;
    made.description = description;
    made.min_args = min_args;
    made.max_args = max_args;
    made.implementation = implementation;
    made.category = category;
    return made;
}

}  // namespace

std::vector<FunctionSpec> information_section() {
    // clang-format off
    return {
        row("ISBLANK", "ISBLANK(value)", "TRUE when the value refers to an empty cell.", 1, 1, S, C::Information, fn_isblank),
        row("ISERR", "ISERR(value)", "TRUE when the value is any error other than #N/A.", 1, 1, S, C::Information, fn_iserr),
        row("ISERROR", "ISERROR(value)", "TRUE when the value is any error.", 1, 1, S, C::Information, fn_iserror),
        row("ISNA", "ISNA(value)", "TRUE when the value is the #N/A error.", 1, 1, S, C::Information, fn_isna),
        row("ISNUMBER", "ISNUMBER(value)", "TRUE when the value is a number.", 1, 1, S, C::Information, fn_isnumber),
        row("ISTEXT", "ISTEXT(value)", "TRUE when the value is text.", 1, 1, S, C::Information, fn_istext),
        row("ISNONTEXT", "ISNONTEXT(value)", "TRUE when the value is anything other than text.", 1, 1, S, C::Information, fn_isnontext),
        row("ISLOGICAL", "ISLOGICAL(value)", "TRUE when the value is TRUE or FALSE.", 1, 1, S, C::Information, fn_islogical),
        row("ISEVEN", "ISEVEN(number)", "TRUE when the integer part of a number is even.", 1, 1, S, C::Information, fn_iseven),
        row("ISODD", "ISODD(number)", "TRUE when the integer part of a number is odd.", 1, 1, S, C::Information, fn_isodd),
        row("TYPE", "TYPE(value)", "Returns a code for the kind of value: 1 number, 2 text, 4 logical, 16 error, 64 array.", 1, 1, W, C::Information, fn_type),
        row("ERROR.TYPE", "ERROR.TYPE(error_val)", "Returns the number identifying an error value, or #N/A if it is not an error.", 1, 1, S, C::Information, fn_error_type),
        row("NA", "NA()", "Returns the #N/A error value.", 0, 0, S, C::Information, fn_na),
        row("N", "N(value)", "Converts a value to a number: numbers stay, TRUE is 1, everything else is 0.", 1, 1, W, C::Information, fn_n),
        row("INFO", "INFO(type_text)", "Returns information about the operating environment.", 1, 1, S, C::Information, fn_info),
        row("AND", "AND(logical1, [logical2], ...)", "TRUE when every argument is TRUE.", 1, kAny, W, C::Logical, fn_and),
        row("OR", "OR(logical1, [logical2], ...)", "TRUE when at least one argument is TRUE.", 1, kAny, W, C::Logical, fn_or),
        row("XOR", "XOR(logical1, [logical2], ...)", "TRUE when an odd number of arguments are TRUE.", 1, kAny, W, C::Logical, fn_xor),
        row("NOT", "NOT(logical)", "Reverses a logical value.", 1, 1, S, C::Logical, fn_not),
        row("TRUE", "TRUE()", "Returns the logical value TRUE.", 0, 0, S, C::Logical, fn_true),
        row("FALSE", "FALSE()", "Returns the logical value FALSE.", 0, 0, S, C::Logical, fn_false),
        row("IF", "IF(logical_test, [value_if_true], [value_if_false])", "Returns one value when a condition is TRUE and another when it is FALSE.", 2, 3, W, C::Logical, fn_if),
        row("IFS", "IFS(logical_test1, value_if_true1, ...)", "Returns the value paired with the first condition that is TRUE.", 2, kAny, W, C::Logical, fn_ifs),
        row("IFERROR", "IFERROR(value, value_if_error)", "Returns a fallback when the value is an error, otherwise the value.", 2, 2, W, C::Logical, fn_iferror),
        row("IFNA", "IFNA(value, value_if_na)", "Returns a fallback when the value is #N/A, otherwise the value.", 2, 2, W, C::Logical, fn_ifna),
        row("SWITCH", "SWITCH(expression, value1, result1, [default_or_value2, result2], ...)", "Compares an expression with a list of values and returns the result paired with the first match.", 3, kAny, W, C::Logical, fn_switch),
        row("CHOOSE", "CHOOSE(index_num, value1, [value2], ...)", "Picks a value from the list by its position.", 2, kAny, W, C::Lookup, fn_choose),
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
    };
    // clang-format on
}

}  // namespace calvix::functions
