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

namespace calvix::functions {

namespace {

// Builds one section of the function table by joining four runs of rows: the value tests up to
// INFO, the logical rows, the conditional rows, then HYPERLINK with the web and cube rows. The
// section function fills a local vector with the first run and passes it to the append helper
// three times, so the order of those calls is the order of the finished table. The rows written
// here name an implementation and no lazy form. Several rows may share one function: both web rows
// use one, and the seven cube rows use another.
void append(std::vector<FunctionEntry>& rows, std::vector<FunctionEntry> more) {
    // The loop variable is a non-const reference so that std::move can take each row's contents; a
    // const one would compile and quietly copy instead. The list arrives by value and is a
    // separate object from the target, so push_back may reallocate the target without disturbing
    // the loop. Rows keep their relative order, and an empty list adds nothing.
    for (FunctionEntry& row : more) rows.push_back(std::move(row));
}

}  // namespace

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> information_section() {
    // Used by the rows whose functions judge or convert a single value. The value tests and
    // ERROR.TYPE still reduce an array to its first element themselves, so they give one answer
    // even if handed an array.
    constexpr ArgKind S = ArgKind::Scalar;
    // TYPE and N need the argument undivided. TYPE answers 64 for an array, and N converts an
    // array element by element, or takes the first cell of a range; both also look at whether the
    // argument was a reference. The cube rows use this kind for all their arguments too.
    constexpr ArgKind W = ArgKind::Whole;
    // Among the rows written here only CUBEVALUE is open-ended, with at least the connection. In
    // the others the minimum counts the arguments outside square brackets and the maximum adds
    // those inside: CUBESET has two required and three optional ones, giving 2 and 5. Change the
    // signature and the two counts together, since nothing here derives one from the other.
    constexpr std::uint32_t kAny = kUnlimitedArgs;
    using C = FunctionCategory;
    // clang-format off
    std::vector<FunctionEntry> rows = {
        {.name = "ISBLANK", .arg_kinds = {S}, .signature = "ISBLANK(value)", .description = "TRUE when the value refers to an empty cell.", .min_args = 1, .max_args = 1, .implementation = fn_isblank, .category = C::Information},
        {.name = "ISERR", .arg_kinds = {S}, .signature = "ISERR(value)", .description = "TRUE when the value is any error other than #N/A.", .min_args = 1, .max_args = 1, .implementation = fn_iserr, .category = C::Information},
        {.name = "ISERROR", .arg_kinds = {S}, .signature = "ISERROR(value)", .description = "TRUE when the value is any error.", .min_args = 1, .max_args = 1, .implementation = fn_iserror, .category = C::Information},
        {.name = "ISNA", .arg_kinds = {S}, .signature = "ISNA(value)", .description = "TRUE when the value is the #N/A error.", .min_args = 1, .max_args = 1, .implementation = fn_isna, .category = C::Information},
        {.name = "ISNUMBER", .arg_kinds = {S}, .signature = "ISNUMBER(value)", .description = "TRUE when the value is a number.", .min_args = 1, .max_args = 1, .implementation = fn_isnumber, .category = C::Information},
        {.name = "ISTEXT", .arg_kinds = {S}, .signature = "ISTEXT(value)", .description = "TRUE when the value is text.", .min_args = 1, .max_args = 1, .implementation = fn_istext, .category = C::Information},
        {.name = "ISNONTEXT", .arg_kinds = {S}, .signature = "ISNONTEXT(value)", .description = "TRUE when the value is anything other than text.", .min_args = 1, .max_args = 1, .implementation = fn_isnontext, .category = C::Information},
        {.name = "ISLOGICAL", .arg_kinds = {S}, .signature = "ISLOGICAL(value)", .description = "TRUE when the value is TRUE or FALSE.", .min_args = 1, .max_args = 1, .implementation = fn_islogical, .category = C::Information},
        {.name = "ISEVEN", .arg_kinds = {S}, .signature = "ISEVEN(number)", .description = "TRUE when the integer part of a number is even.", .min_args = 1, .max_args = 1, .implementation = fn_iseven, .category = C::Information, .single_cell_rule = "1"},
        {.name = "ISODD", .arg_kinds = {S}, .signature = "ISODD(number)", .description = "TRUE when the integer part of a number is odd.", .min_args = 1, .max_args = 1, .implementation = fn_isodd, .category = C::Information, .single_cell_rule = "1"},
        {.name = "TYPE", .arg_kinds = {W}, .signature = "TYPE(value)", .description = "Returns a code for the kind of value: 1 number, 2 text, 4 logical, 16 error, 64 array.", .min_args = 1, .max_args = 1, .implementation = fn_type, .category = C::Information},
        {.name = "ERROR.TYPE", .arg_kinds = {S}, .signature = "ERROR.TYPE(error_val)", .description = "Returns the number identifying an error value, or #N/A if it is not an error.", .min_args = 1, .max_args = 1, .implementation = fn_error_type, .category = C::Information},
        {.name = "NA", .arg_kinds = {S}, .signature = "NA()", .description = "Returns the #N/A error value.", .min_args = 0, .max_args = 0, .implementation = fn_na, .category = C::Information},
        {.name = "N", .arg_kinds = {W}, .signature = "N(value)", .description = "Converts a value to a number: numbers stay, TRUE is 1, everything else is 0.", .min_args = 1, .max_args = 1, .implementation = fn_n, .category = C::Information},
        {.name = "INFO", .arg_kinds = {S}, .signature = "INFO(type_text)", .description = "Returns information about the operating environment.", .min_args = 1, .max_args = 1, .implementation = fn_info, .category = C::Information, .volatile_when_collected = true},
    };
    // The returned vector is a temporary that becomes the helper's own parameter, so its rows are
    // moved into the table. Placing this call after the initial list puts the logical rows
    // directly behind INFO.
    append(rows, logical_section());
    // Must stay between the logical rows and the HYPERLINK block to keep the catalogue order that
    // the header promises.
    append(rows, conditional_section());
    // The braced rows form an initializer list, whose elements are const, so they are copied into
    // the helper's vector before being moved on; FunctionEntry therefore has to stay copyable.
    // HYPERLINK carries the Information category although it sits here, because a row's category
    // and its position are independent. The web and cube rows that share a function still keep
    // their own argument counts: WEBSERVICE takes exactly 1 and FILTERXML exactly 2.
    append(rows, {
        {.name = "HYPERLINK", .arg_kinds = {S}, .signature = "HYPERLINK(link_location, [friendly_name])", .description = "Creates a link; the cell shows the friendly name, or the link itself.", .min_args = 1, .max_args = 2, .implementation = fn_hyperlink, .category = C::Information},
        {.name = "ENCODEURL", .arg_kinds = {S}, .signature = "ENCODEURL(text)", .description = "Percent-encodes text for use in a URL.", .min_args = 1, .max_args = 1, .implementation = fn_encodeurl, .category = C::Web},
        {.name = "WEBSERVICE", .arg_kinds = {S}, .signature = "WEBSERVICE(url)", .description = "Fetches data from a web service (not available; returns #VALUE!).", .min_args = 1, .max_args = 1, .implementation = fn_web_unavailable, .category = C::Web},
        {.name = "FILTERXML", .arg_kinds = {S}, .signature = "FILTERXML(xml, xpath)", .description = "Extracts data from XML with an XPath (not available; returns #VALUE!).", .min_args = 2, .max_args = 2, .implementation = fn_web_unavailable, .category = C::Web},
        {.name = "CUBEKPIMEMBER", .arg_kinds = {W}, .signature = "CUBEKPIMEMBER(connection, kpi_name, kpi_property, [caption])", .description = "Returns a key performance indicator property from a cube (no cube connections; #N/A).", .min_args = 3, .max_args = 4, .implementation = fn_cube_unavailable, .category = C::Cube},
        {.name = "CUBEMEMBER", .arg_kinds = {W}, .signature = "CUBEMEMBER(connection, member_expression, [caption])", .description = "Returns a member or tuple from a cube (no cube connections; #N/A).", .min_args = 2, .max_args = 3, .implementation = fn_cube_unavailable, .category = C::Cube},
        {.name = "CUBEMEMBERPROPERTY", .arg_kinds = {W}, .signature = "CUBEMEMBERPROPERTY(connection, member_expression, property)", .description = "Returns a property of a cube member (no cube connections; #N/A).", .min_args = 3, .max_args = 3, .implementation = fn_cube_unavailable, .category = C::Cube},
        {.name = "CUBERANKEDMEMBER", .arg_kinds = {W}, .signature = "CUBERANKEDMEMBER(connection, set_expression, rank, [caption])", .description = "Returns the nth member of a cube set (no cube connections; #N/A).", .min_args = 3, .max_args = 4, .implementation = fn_cube_unavailable, .category = C::Cube},
        {.name = "CUBESET", .arg_kinds = {W}, .signature = "CUBESET(connection, set_expression, [caption], [sort_order], [sort_by])", .description = "Defines a set of cube members (no cube connections; #N/A).", .min_args = 2, .max_args = 5, .implementation = fn_cube_unavailable, .category = C::Cube},
        {.name = "CUBESETCOUNT", .arg_kinds = {W}, .signature = "CUBESETCOUNT(set)", .description = "Counts the items in a cube set (no cube connections; #N/A).", .min_args = 1, .max_args = 1, .implementation = fn_cube_unavailable, .category = C::Cube},
        {.name = "CUBEVALUE", .arg_kinds = {W}, .signature = "CUBEVALUE(connection, [member_expression1], ...)", .description = "Returns an aggregated value from a cube (no cube connections; #N/A).", .min_args = 1, .max_args = kAny, .implementation = fn_cube_unavailable, .category = C::Cube},
    });
    // clang-format on
    return rows;
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
