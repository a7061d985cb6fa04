// functions/criteria/catalogue.cpp — the rows of the database section.
#include "functions/criteria/catalogue.h"

#include "functions/criteria/database.h"
#include "functions/section_row.h"

namespace calvix::functions {

namespace {

FunctionEntry row(std::string_view name, std::string_view signature, std::string_view description,
                  FunctionImpl implementation) {
    FunctionEntry made = section_row(name, signature, description, 3, 3, ArgKind::Whole,
                                     FunctionCategory::Database, implementation);
    // The criteria area: the evaluator records where it lies, so that its
    // formula cells can be evaluated for each record.
    made.criteria_at = 2;
    return made;
}

}  // namespace

std::vector<FunctionEntry> database_section() {
    // clang-format off
    return {
        row("DSUM", "DSUM(database, field, criteria)", "Adds the numbers in a field of the records that meet the criteria.", fn_dsum),
        row("DAVERAGE", "DAVERAGE(database, field, criteria)", "Averages the numbers in a field of the records that meet the criteria.", fn_daverage),
        row("DCOUNT", "DCOUNT(database, [field], criteria)", "Counts numeric cells in a field of the matching records (or the matching records).", fn_dcount),
        row("DCOUNTA", "DCOUNTA(database, [field], criteria)", "Counts non-blank cells in a field of the matching records (or the matching records).", fn_dcounta),
        row("DGET", "DGET(database, field, criteria)", "Returns the field value of the single record that meets the criteria.", fn_dget),
        row("DMAX", "DMAX(database, field, criteria)", "Largest number in a field of the matching records.", fn_dmax),
        row("DMIN", "DMIN(database, field, criteria)", "Smallest number in a field of the matching records.", fn_dmin),
        row("DPRODUCT", "DPRODUCT(database, field, criteria)", "Multiplies the numbers in a field of the matching records.", fn_dproduct),
        row("DSTDEV", "DSTDEV(database, field, criteria)", "Sample standard deviation of a field over the matching records.", fn_dstdev),
        row("DSTDEVP", "DSTDEVP(database, field, criteria)", "Population standard deviation of a field over the matching records.", fn_dstdevp),
        row("DVAR", "DVAR(database, field, criteria)", "Sample variance of a field over the matching records.", fn_dvar),
        row("DVARP", "DVARP(database, field, criteria)", "Population variance of a field over the matching records.", fn_dvarp),
    };
    // clang-format on
}

}  // namespace calvix::functions
