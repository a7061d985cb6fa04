// functions/criteria/database.h — the database functions (DSUM and its
// family): a range read as a table of records under a row of field names,
// the records chosen by a criteria range, one field aggregated.
//
// Each criteria row below the headers is one alternative: a record is chosen
// when every filled cell of some row holds for it. A criteria cell under a
// header that names a field tests that field; one under any other header is a
// computed condition, which the evaluation context answers (its formula moved
// down to the record).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/expected.h"
#include "core/value.h"
#include "functions/args.h"
#include "functions/criteria/criterion.h"
#include "functions/eval_context.h"

namespace calvix::functions {

// One filled criteria cell, compiled.
struct CriteriaEntry {
    Criterion criterion;
    bool names_field = false;
    std::size_t field_column = 0;
    std::size_t criteria_column = 0;
};

struct CriteriaRow {
    std::size_t row = 0;  // 1 for the row under the headers
    std::vector<CriteriaEntry> entries;
};

struct DatabaseQuery {
    bool has_field = false;
    std::size_t field_column = 0;
    std::vector<std::size_t> records;  // ascending; record k is row k of the database
    Value database;                    // always an Array
};

// The 0-based column whose header names the field (trimmed, compared
// ignoring case; a number header by its General text), or none.
std::optional<std::size_t> find_field_column(const Array& database, std::string_view name);

// The records of `database` that some criteria row accepts (all of them when
// there are no criteria rows).
std::vector<std::size_t> filter_records(const Array& database, const std::vector<CriteriaRow>& rows,
                                        EvalContext& context);

// The field, criteria and selection of a database call.
[[nodiscard]] calvix::Expected<DatabaseQuery, ErrorKind> database_query(Args args,
                                                                        EvalContext& context);

// The Number cells of the query's field among its records, in record order.
std::vector<double> field_numbers(const DatabaseQuery& query);

// database_query, then its field's numbers; #VALUE! when no field was given.
[[nodiscard]] calvix::Expected<std::vector<double>, ErrorKind> database_numbers(
    Args args, EvalContext& context);

Value fn_dsum(Args args, EvalContext& context);
Value fn_daverage(Args args, EvalContext& context);
Value fn_dcount(Args args, EvalContext& context);
Value fn_dcounta(Args args, EvalContext& context);
Value fn_dget(Args args, EvalContext& context);
Value fn_dmax(Args args, EvalContext& context);
Value fn_dmin(Args args, EvalContext& context);
Value fn_dproduct(Args args, EvalContext& context);
Value fn_dstdev(Args args, EvalContext& context);
Value fn_dstdevp(Args args, EvalContext& context);
Value fn_dvar(Args args, EvalContext& context);
Value fn_dvarp(Args args, EvalContext& context);

}  // namespace calvix::functions
