// functions/criteria/catalogue.cpp — the rows of the database section.
#include "functions/criteria/catalogue.h"

#include "functions/criteria/database.h"

namespace calvix::functions {

// GCC 12 warns of every field a designated initializer leaves out, which is
// what the rows' form is for.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
std::vector<FunctionEntry> database_section() {
    // A database or criteria range comes with its true shape, read as far
    // as its used cells with the blank rest standing for the others: DCOUNT
    // and DCOUNTA without a field count the blank records the criteria
    // select, DGET finds more than one among them, a field's number may
    // name a column past the used ones, and criteria rows past them select
    // every record. The functions count those records with their number.
    // clang-format off
    return {
        {.name = "DSUM", .arg_kinds = {ArgKind::Whole}, .signature = "DSUM(database, field, criteria)", .description = "Adds the numbers in a field of the records that meet the criteria.", .min_args = 3, .max_args = 3, .implementation = fn_dsum, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DAVERAGE", .arg_kinds = {ArgKind::Whole}, .signature = "DAVERAGE(database, field, criteria)", .description = "Averages the numbers in a field of the records that meet the criteria.", .min_args = 3, .max_args = 3, .implementation = fn_daverage, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DCOUNT", .arg_kinds = {ArgKind::Whole}, .signature = "DCOUNT(database, [field], criteria)", .description = "Counts numeric cells in a field of the matching records (or the matching records).", .min_args = 3, .max_args = 3, .implementation = fn_dcount, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DCOUNTA", .arg_kinds = {ArgKind::Whole}, .signature = "DCOUNTA(database, [field], criteria)", .description = "Counts non-blank cells in a field of the matching records (or the matching records).", .min_args = 3, .max_args = 3, .implementation = fn_dcounta, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DGET", .arg_kinds = {ArgKind::Whole}, .signature = "DGET(database, field, criteria)", .description = "Returns the field value of the single record that meets the criteria.", .min_args = 3, .max_args = 3, .implementation = fn_dget, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DMAX", .arg_kinds = {ArgKind::Whole}, .signature = "DMAX(database, field, criteria)", .description = "Largest number in a field of the matching records.", .min_args = 3, .max_args = 3, .implementation = fn_dmax, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DMIN", .arg_kinds = {ArgKind::Whole}, .signature = "DMIN(database, field, criteria)", .description = "Smallest number in a field of the matching records.", .min_args = 3, .max_args = 3, .implementation = fn_dmin, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DPRODUCT", .arg_kinds = {ArgKind::Whole}, .signature = "DPRODUCT(database, field, criteria)", .description = "Multiplies the numbers in a field of the matching records.", .min_args = 3, .max_args = 3, .implementation = fn_dproduct, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DSTDEV", .arg_kinds = {ArgKind::Whole}, .signature = "DSTDEV(database, field, criteria)", .description = "Sample standard deviation of a field over the matching records.", .min_args = 3, .max_args = 3, .implementation = fn_dstdev, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DSTDEVP", .arg_kinds = {ArgKind::Whole}, .signature = "DSTDEVP(database, field, criteria)", .description = "Population standard deviation of a field over the matching records.", .min_args = 3, .max_args = 3, .implementation = fn_dstdevp, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DVAR", .arg_kinds = {ArgKind::Whole}, .signature = "DVAR(database, field, criteria)", .description = "Sample variance of a field over the matching records.", .min_args = 3, .max_args = 3, .implementation = fn_dvar, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
        {.name = "DVARP", .arg_kinds = {ArgKind::Whole}, .signature = "DVARP(database, field, criteria)", .description = "Population variance of a field over the matching records.", .min_args = 3, .max_args = 3, .implementation = fn_dvarp, .category = FunctionCategory::Database, .criteria_at = 2, .reads_rest = true, .sees_whole_range = true},
    };
    // clang-format on
}
#pragma GCC diagnostic pop

}  // namespace calvix::functions
