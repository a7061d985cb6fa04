// functions/criteria/database.h — the database functions (DSUM and its
// family): a range read as a table of records under a row of field names,
// the records chosen by a criteria range, one field aggregated.
//
// Each criteria row below the headers is one alternative: a record is chosen
// when every filled cell of some row holds for it. A criteria cell under a
// header that names a field tests that field; one under any other header is a
// computed condition, which the evaluation context answers (its formula moved
// down to the record).
//
// A database or criteria range may come as an array that stands for a
// larger one (Array::rest): a whole-column database read as far as its used
// cells, the blank records past them standing in its rest. Those records
// are all alike, so the criteria select all of them or none, unless a
// computed condition tells them apart; they are counted with their number
// instead of read one by one, and only where a selected one changes the
// answer.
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
    // Ascending: the selected records among the database's stored rows;
    // record k is row k of the database.
    std::vector<std::size_t> records;
    // How many of the records past the stored rows (each holding the rest
    // in every field) the criteria select; counted only when the call has
    // no field or the field's rest is a value it reads, else 0.
    std::uint64_t rest_records = 0;
    Value database;  // always an Array
};

// Whether a database function reads a value in its field (DSUM a number,
// DCOUNTA a non-blank): the records past the stored rows are counted only
// when their field holds one.
using FieldReads = bool (*)(const Value& field_value);

// The 0-based column whose header names the field (trimmed, compared
// ignoring case; a number header by its General text), or none. The
// columns past the stored ones count, their header the rest.
std::optional<std::size_t> find_field_column(const Array& database, std::string_view name);

// The records among the stored rows of `database` that some criteria row
// accepts (all of them when there are no criteria rows).
std::vector<std::size_t> filter_records(const Array& database, const std::vector<CriteriaRow>& rows,
                                        EvalContext& context);

// How many of the records past the stored rows of `database` some criteria
// row accepts.
std::uint64_t count_rest_records(const Array& database, const std::vector<CriteriaRow>& rows,
                                 EvalContext& context);

// The field, criteria and selection of a database call that reads the
// values `reads` accepts in its field.
[[nodiscard]] calvix::Expected<DatabaseQuery, ErrorKind> database_query(Args args,
                                                                        EvalContext& context,
                                                                        FieldReads reads);

// The value in the query's field of the records past the stored rows.
const Value& rest_field_value(const DatabaseQuery& query);

// The Number cells of the query's field among its records, in record order
// (the records past the stored rows last, as often as they are selected).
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
