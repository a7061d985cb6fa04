// functions/criteria/database.cpp — the query shared by the database
// functions and their twelve reductions.
#include "functions/criteria/database.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/cell_input.h"
#include "core/general_format.h"
#include "core/unicode.h"
#include "core/value_convert.h"
#include "functions/criteria/array_shape.h"
#include "functions/criteria/conditional_aggregation.h"
#include "functions/results.h"

namespace calvix::functions {

namespace {

Value first_element(const Value& value) {
    Value v = value;
    while (v.is_array()) v = v.to_scalar();
    return v;
}

bool is_ascii_word(std::string_view s, std::string_view word) noexcept {
    if (s.size() != word.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != word[i]) return false;
    }
    return true;
}

// A plain text in a criteria cell selects the field values that begin with
// it; texts that already read as a comparison, number, logical, error or
// pattern ending in "*" are taken as they are.
Criterion text_cell_criterion(std::string_view s) {
    const bool as_written =
        (!s.empty() && (s.front() == '<' || s.front() == '=' || s.front() == '>')) ||
        text_to_number_1900(s).has_value() || is_ascii_word(s, "true") ||
        is_ascii_word(s, "false") || parse_error_literal(s).has_value() ||
        (!s.empty() && s.back() == '*');
    if (as_written) return parse_criterion(s);
    std::string with_star(s);
    with_star += '*';
    return parse_criterion(with_star);
}

Criterion criteria_cell_criterion(const Value& cell) {
    if (cell.is_array()) {
        const Value element = first_element(cell);
        if (element.is_text()) return parse_criterion(element.as_text());
        return criterion_from_value_cut(element);
    }
    if (cell.is_text()) return text_cell_criterion(cell.as_text());
    return criterion_from_value_cut(cell);
}

std::optional<std::size_t> header_field(const Array& database, const Value& header) {
    if (header.is_text()) return find_field_column(database, header.as_text());
    if (header.is_number()) return find_field_column(database, format_general(header.as_number()));
    return std::nullopt;
}

// The stored lines of an array and, when it stands for a larger one, the
// first line past them, which stands for every other: they hold the rest
// alike.
std::size_t lines_read(std::size_t stored, std::size_t whole) noexcept {
    return whole > stored ? stored + 1 : stored;
}

// Criteria row `r` of the criteria range's whole. The columns past the
// stored ones hold the rest alike, and a condition twice over in a row is
// met as once: the first of them stands for all.
CriteriaRow criteria_row(const Array& database, const Array& criteria, std::size_t r) {
    CriteriaRow row;
    row.row = r;
    for (std::size_t j = 0; j < lines_read(criteria.cols, criteria.full_cols()); ++j) {
        const Value& cell = criteria.element(r, j);
        if (cell.is_empty()) continue;
        CriteriaEntry entry;
        entry.criterion = criteria_cell_criterion(cell);
        const std::optional<std::size_t> field = header_field(database, criteria.element(0, j));
        entry.names_field = field.has_value();
        entry.field_column = field.value_or(0);
        entry.criteria_column = j;
        row.entries.push_back(std::move(entry));
    }
    return row;
}

// The criteria rows of the range's whole: the rows past the stored ones are
// alike, and an alternative given twice selects what it selects once, so
// the first of them stands for all.
std::vector<CriteriaRow> criteria_rows(const Array& database, const Array& criteria) {
    std::vector<CriteriaRow> rows;
    for (std::size_t r = 1; r < lines_read(criteria.rows, criteria.full_rows()); ++r)
        rows.push_back(criteria_row(database, criteria, r));
    return rows;
}

bool entry_holds(const CriteriaEntry& entry, std::size_t row, const Array& database,
                 std::size_t record, EvalContext& context) {
    if (entry.names_field)
        return criterion_matches(entry.criterion, database.element(record, entry.field_column));
    return context.eval_criteria_formula(row, entry.criteria_column, database, record) == true;
}

// Whether some criteria row accepts record `record` (every record when there
// are no criteria rows).
bool record_selected(const Array& database, const std::vector<CriteriaRow>& rows,
                     std::size_t record, EvalContext& context) {
    if (rows.empty()) return true;
    for (const CriteriaRow& row : rows) {
        bool all = true;
        for (const CriteriaEntry& entry : row.entries) {
            if (!entry_holds(entry, row.row, database, record, context)) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}

[[nodiscard]] calvix::Expected<std::optional<std::size_t>, ErrorKind> read_field(
    const Value& arg, const Array& database) {
    if (arg.is_array() && arg.as_array().data.empty()) return std::nullopt;
    const Value field = first_element(arg);
    switch (field.kind()) {
        case ValueKind::Empty:
        case ValueKind::Array:
            return std::nullopt;
        case ValueKind::Number: {
            const double x = std::trunc(field.as_number());
            if (!(x >= 1.0) || x > static_cast<double>(database.full_cols()))
                return std::unexpected(ErrorKind::Value);
            return static_cast<std::size_t>(x) - 1;
        }
        case ValueKind::Text: {
            std::optional<std::size_t> column = find_field_column(database, field.as_text());
            if (!column) return std::unexpected(ErrorKind::Value);
            return column;
        }
        case ValueKind::Bool:
            return std::unexpected(ErrorKind::Value);
        case ValueKind::Error:
            return std::unexpected(field.as_error());
    }
    return std::unexpected(ErrorKind::Value);
}

// Σ(x − mean)² over the numbers, the mean found first.
double squared_deviations(const std::vector<double>& xs) noexcept {
    double sum = 0.0;
    for (double x : xs) sum += x;
    const double mean = sum / static_cast<double>(xs.size());
    double ss = 0.0;
    for (double x : xs) ss += (x - mean) * (x - mean);
    return ss;
}

enum class Spread { SampleVar, PopulationVar, SampleStdev, PopulationStdev };

Value spread(Args args, EvalContext& context, Spread kind) {
    calvix::Expected<std::vector<double>, ErrorKind> xs = database_numbers(args, context);
    if (!xs) return Value::error(xs.error());
    const bool sample = kind == Spread::SampleVar || kind == Spread::SampleStdev;
    const std::size_t n = xs->size();
    if (n == 0 || (sample && n < 2)) return Value::error(ErrorKind::Div0);
    const double var = squared_deviations(*xs) / static_cast<double>(sample ? n - 1 : n);
    const bool stdev = kind == Spread::SampleStdev || kind == Spread::PopulationStdev;
    return finish_result(stdev ? std::sqrt(var) : var);
}

using Reduce = double (*)(const std::vector<double>&) noexcept;

Value reduced(Args args, EvalContext& context, Reduce reduce) {
    calvix::Expected<std::vector<double>, ErrorKind> xs = database_numbers(args, context);
    if (!xs) return Value::error(xs.error());
    return finish_result(reduce(*xs));
}

bool is_number_value(const Value& v) {
    return v.is_number();
}
bool is_filled(const Value& v) {
    return !v.is_empty();
}
// What DGET takes for a record's value: neither blank nor an empty text.
bool is_found(const Value& v) {
    return !v.is_empty() && !(v.is_text() && v.as_text().empty());
}

// DCOUNT and DCOUNTA: the records whose field cell passes `counts`, or all
// selected records without a field.
Value count_records(Args args, EvalContext& context, FieldReads counts) {
    calvix::Expected<DatabaseQuery, ErrorKind> q = database_query(args, context, counts);
    if (!q) return Value::error(q.error());
    std::uint64_t n = q->rest_records;
    if (!q->has_field) {
        n += q->records.size();
    } else {
        const Array& db = q->database.as_array();
        for (std::size_t k : q->records) n += counts(db.element(k, q->field_column)) ? 1 : 0;
    }
    return Value::number(static_cast<double>(n));
}

}  // namespace

std::optional<std::size_t> find_field_column(const Array& database, std::string_view name) {
    if (database.rows == 0 || database.cols == 0) return std::nullopt;
    const std::string_view trimmed = trim_white_space(name);
    std::string lowered;
    // The columns past the stored ones share one header, the rest: the
    // first of them is the first to name the field.
    for (std::size_t j = 0; j < lines_read(database.cols, database.full_cols()); ++j) {
        const Value& header = database.element(0, j);
        if (header.is_text()) {
            if (lowered.empty() && !trimmed.empty()) lowered = lowercase_full(trimmed);
            if (lowercase_full(trim_white_space(header.as_text())) == lowered) return j;
        } else if (header.is_number() && format_general(header.as_number()) == trimmed) {
            return j;
        }
    }
    return std::nullopt;
}

std::vector<std::size_t> filter_records(const Array& database, const std::vector<CriteriaRow>& rows,
                                        EvalContext& context) {
    std::vector<std::size_t> records;
    for (std::size_t k = 1; k < database.rows; ++k)
        if (record_selected(database, rows, k, context)) records.push_back(k);
    return records;
}

std::uint64_t count_rest_records(const Array& database, const std::vector<CriteriaRow>& rows,
                                 EvalContext& context) {
    const std::size_t first = std::max<std::size_t>(database.rows, 1);
    const std::size_t end = database.full_rows();
    if (first >= end) return 0;
    if (rows.empty()) return end - first;
    // A row whose conditions all name fields holds for every such record or
    // for none; only a row that holds but for computed conditions, which
    // read each record's own place, asks record by record.
    bool ask = false;
    for (const CriteriaRow& row : rows) {
        bool fails = false;
        bool computed = false;
        for (const CriteriaEntry& entry : row.entries) {
            if (!entry.names_field) {
                computed = true;
            } else if (!criterion_matches(entry.criterion,
                                          database.element(first, entry.field_column))) {
                fails = true;
                break;
            }
        }
        if (fails) continue;
        if (!computed) return end - first;
        ask = true;
    }
    if (!ask) return 0;
    std::uint64_t n = 0;
    for (std::size_t k = first; k < end; ++k) n += record_selected(database, rows, k, context);
    return n;
}

calvix::Expected<DatabaseQuery, ErrorKind> database_query(Args args, EvalContext& context,
                                                          FieldReads reads) {
    if (args.size() < 3) return std::unexpected(ErrorKind::Value);
    if (args[0].value.is_error()) return std::unexpected(args[0].value.as_error());
    if (args[2].value.is_error()) return std::unexpected(args[2].value.as_error());
    if (is_ragged(args[0].value) || is_ragged(args[2].value))
        return std::unexpected(ErrorKind::Value);
    DatabaseQuery q;
    q.database =
        args[0].value.is_array() ? args[0].value : Value::from_array(Array::single(args[0].value));
    const Array& db = q.database.as_array();
    calvix::Expected<std::optional<std::size_t>, ErrorKind> field = read_field(args[1].value, db);
    if (!field) return std::unexpected(field.error());
    q.has_field = field->has_value();
    q.field_column = field->value_or(0);
    const ArrayView criteria = value_as_array(args[2].value);
    const std::vector<CriteriaRow> rows = criteria_rows(db, criteria.array());
    q.records = filter_records(db, rows, context);
    if (!q.has_field || reads(rest_field_value(q)))
        q.rest_records = count_rest_records(db, rows, context);
    return q;
}

const Value& rest_field_value(const DatabaseQuery& query) {
    const Array& db = query.database.as_array();
    return db.element(std::max<std::size_t>(db.rows, 1), query.field_column);
}

std::vector<double> field_numbers(const DatabaseQuery& query) {
    std::vector<double> out;
    const Array& db = query.database.as_array();
    for (std::size_t k : query.records) {
        const Value& v = db.element(k, query.field_column);
        if (v.is_number()) out.push_back(v.as_number());
    }
    const Value& rest = rest_field_value(query);
    if (query.rest_records > 0 && rest.is_number())
        out.insert(out.end(), query.rest_records, rest.as_number());
    return out;
}

calvix::Expected<std::vector<double>, ErrorKind> database_numbers(Args args, EvalContext& context) {
    calvix::Expected<DatabaseQuery, ErrorKind> q = database_query(args, context, is_number_value);
    if (!q) return std::unexpected(q.error());
    if (!q->has_field) return std::unexpected(ErrorKind::Value);
    return field_numbers(*q);
}

Value fn_dsum(Args args, EvalContext& context) {
    return reduced(args, context, sum_in_order);
}

Value fn_daverage(Args args, EvalContext& context) {
    calvix::Expected<std::vector<double>, ErrorKind> xs = database_numbers(args, context);
    if (!xs) return Value::error(xs.error());
    if (xs->empty()) return Value::error(ErrorKind::Div0);
    return finish_result(sum_in_order(*xs) / static_cast<double>(xs->size()));
}

Value fn_dcount(Args args, EvalContext& context) {
    return count_records(args, context, is_number_value);
}

Value fn_dcounta(Args args, EvalContext& context) {
    return count_records(args, context, is_filled);
}

Value fn_dget(Args args, EvalContext& context) {
    calvix::Expected<DatabaseQuery, ErrorKind> q = database_query(args, context, is_found);
    if (!q) return Value::error(q.error());
    if (!q->has_field) return Value::error(ErrorKind::Value);
    const Array& db = q->database.as_array();
    const Value* found = nullptr;
    for (std::size_t k : q->records) {
        const Value& v = db.element(k, q->field_column);
        if (!is_found(v)) continue;
        if (found != nullptr) return Value::error(ErrorKind::Num);
        found = &v;
    }
    // The selected records past the stored rows hold one value alike: two
    // of them, or one beside a record found above, are more than one match.
    if (q->rest_records > 0) {
        if (found != nullptr || q->rest_records > 1) return Value::error(ErrorKind::Num);
        found = &rest_field_value(*q);
    }
    if (found == nullptr) return Value::error(ErrorKind::Value);
    return finish_result(*found);
}

Value fn_dmax(Args args, EvalContext& context) {
    return reduced(args, context, largest_or_zero);
}
Value fn_dmin(Args args, EvalContext& context) {
    return reduced(args, context, smallest_or_zero);
}

Value fn_dproduct(Args args, EvalContext& context) {
    calvix::Expected<std::vector<double>, ErrorKind> xs = database_numbers(args, context);
    if (!xs) return Value::error(xs.error());
    if (xs->empty()) return Value::number(0.0);
    double product = 1.0;
    for (double x : *xs) product *= x;
    return finish_result(product);
}

Value fn_dstdev(Args args, EvalContext& context) {
    return spread(args, context, Spread::SampleStdev);
}
Value fn_dstdevp(Args args, EvalContext& context) {
    return spread(args, context, Spread::PopulationStdev);
}
Value fn_dvar(Args args, EvalContext& context) {
    return spread(args, context, Spread::SampleVar);
}
Value fn_dvarp(Args args, EvalContext& context) {
    return spread(args, context, Spread::PopulationVar);
}

}  // namespace calvix::functions
