// formats/xlsx/array_use/array_use.cpp — the array-use walk: node kinds, names, tables,
// the function tables of which argument positions take arrays and which
// calls return them.
#include "formats/xlsx/array_use/array_use.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "formula/parser.h"
#include "formula/walk.h"
#include "functions/catalogue.h"
#include "model/defined_name.h"
#include "model/objects/table.h"
#include "model/workbook.h"

namespace calvix::xlsx {

namespace {

using formula::ExprKind;
using formula::Node;
using formula::RefArea;

// Which argument positions take a multi-valued argument as it is.
enum class Takes : std::uint8_t {
    None,  // every position lifts
    All,
    First,
    Second,
    AllButFirst,
    FirstTwo,
    SecondThird,
    ThirdUp,
    AllButSecond,
    Even,
    FirstAndOdd,
};

// How a call's own result is multi-valued.
enum class Result : std::uint8_t {
    Lifting,  // when the call lifts (or names a defined name)
    AnyArg,
    RowCol,
    Always,
    Index,
    Offset,
    Xlookup,
    Indirect,
};

struct FunctionUse {
    std::string_view name;
    Takes takes = Takes::None;
    Result result = Result::Lifting;
    // The positions a program without dynamic arrays evaluates as arrays in
    // a plain formula too: an operation there is computed element by
    // element, as LOOKUP(2,1/(A1:A99<>""),A1:A99) finds the last value of a
    // column without being an array formula. Elsewhere, even at a position
    // taken whole (SUM's), such a program takes an operation's operands
    // from the formula's own row. A plain formula read from a file is
    // marked by them.
    Takes arrays = Takes::None;
    // Whether the writer counts on them too when it decides that a formula
    // needs no array form: only where every such program is known to
    // evaluate arrays (the matrix functions, SUMPRODUCT, INDEX's array);
    // elsewhere a formula that lifts there is written as an array formula,
    // which every program computes whole.
    bool arrays_everywhere = false;
};

// A function whose positions in `arrays` every program evaluates as arrays.
constexpr FunctionUse F(std::string_view name, Takes takes, Result result = Result::Lifting,
                        Takes arrays = Takes::None) {
    return {name, takes, result, arrays, arrays != Takes::None};
}

// A function whose positions taken whole a plain formula of a file has
// evaluated as arrays.
constexpr FunctionUse A(std::string_view name, Takes takes, Result result = Result::Lifting) {
    return {name, takes, result, takes, false};
}

constexpr auto kFunctions = [] {
    using T = Takes;
    using R = Result;
    auto table = std::to_array<FunctionUse>({
        F("AGGREGATE", T::ThirdUp),
        F("ANCHORARRAY", T::All, R::Always),
        F("AND", T::All),
        F("AREAS", T::All),
        F("AVEDEV", T::All),
        F("AVERAGE", T::All),
        F("AVERAGEA", T::All),
        A("AVERAGEIF", T::AllButSecond),
        A("AVERAGEIFS", T::FirstAndOdd),
        F("BYCOL", T::None, R::Always),
        F("BYROW", T::None, R::Always),
        F("CHOOSE", T::None, R::AnyArg),
        F("CHOOSECOLS", T::First, R::Always),
        F("CHOOSEROWS", T::First, R::Always),
        F("COLUMN", T::All, R::RowCol),
        F("COLUMNS", T::All),
        F("CONCAT", T::All),
        A("CORREL", T::All),
        F("COUNT", T::All),
        F("COUNTA", T::All),
        F("COUNTBLANK", T::All),
        A("COUNTIF", T::First),
        A("COUNTIFS", T::Even),
        A("COVAR", T::All),
        A("COVARIANCE.P", T::All),
        A("COVARIANCE.S", T::All),
        F("DEVSQ", T::All),
        F("DROP", T::First, R::Always),
        F("EXPAND", T::First, R::Always),
        F("FILTER", T::FirstTwo, R::Always),
        A("FORECAST", T::AllButFirst),
        A("FORECAST.ETS", T::SecondThird),
        A("FORECAST.ETS.CONFINT", T::SecondThird),
        A("FORECAST.ETS.SEASONALITY", T::FirstTwo),
        A("FORECAST.ETS.STAT", T::FirstTwo),
        A("FORECAST.LINEAR", T::AllButFirst),
        F("FREQUENCY", T::All, R::Always, T::All),
        F("GEOMEAN", T::All),
        F("GROUPBY", T::None, R::Always),
        F("GROWTH", T::FirstTwo, R::Always, T::All),
        F("HARMEAN", T::All),
        A("HLOOKUP", T::Second),
        F("HSTACK", T::All, R::Always),
        F("IF", T::None, R::AnyArg),
        F("IFERROR", T::None, R::AnyArg),
        F("IFNA", T::None, R::AnyArg),
        F("IFS", T::None, R::AnyArg),
        F("INDEX", T::First, R::Index, T::First),
        F("INDIRECT", T::None, R::Indirect),
        A("INTERCEPT", T::All),
        F("IRR", T::First),
        F("ISREF", T::All),
        F("KURT", T::All),
        F("LARGE", T::First),
        F("LINEST", T::FirstTwo, R::Always, T::All),
        F("LOGEST", T::FirstTwo, R::Always, T::All),
        A("LOOKUP", T::AllButFirst),
        F("MAKEARRAY", T::None, R::Always),
        F("MAP", T::None, R::Always),
        A("MATCH", T::Second),
        F("MAX", T::All),
        F("MAXA", T::All),
        A("MAXIFS", T::FirstAndOdd),
        F("MDETERM", T::All, R::Lifting, T::All),
        F("MEDIAN", T::All),
        F("MIN", T::All),
        F("MINA", T::All),
        A("MINIFS", T::FirstAndOdd),
        F("MINVERSE", T::All, R::Always, T::All),
        F("MIRR", T::First),
        F("MMULT", T::All, R::Always, T::All),
        F("MODE", T::All),
        F("MODE.SNGL", T::All),
        F("NPV", T::AllButFirst),
        F("OFFSET", T::First, R::Offset),
        F("OR", T::All),
        A("PEARSON", T::All),
        F("PERCENTILE", T::First),
        F("PERCENTILE.EXC", T::First),
        F("PERCENTILE.INC", T::First),
        F("PIVOTBY", T::None, R::Always),
        F("PRODUCT", T::All),
        F("QUARTILE", T::First),
        F("QUARTILE.EXC", T::First),
        F("QUARTILE.INC", T::First),
        F("RANDARRAY", T::None, R::Always),
        F("RANK", T::Second),
        F("RANK.AVG", T::Second),
        F("RANK.EQ", T::Second),
        F("ROW", T::All, R::RowCol),
        F("ROWS", T::All),
        A("RSQ", T::All),
        F("SCAN", T::None, R::Always),
        F("SEQUENCE", T::None, R::Always),
        F("SKEW", T::All),
        F("SKEW.P", T::All),
        A("SLOPE", T::All),
        F("SMALL", T::First),
        F("SORT", T::First, R::Always),
        F("SORTBY", T::FirstTwo, R::Always),
        F("STDEV", T::All),
        F("STDEV.P", T::All),
        F("STDEV.S", T::All),
        F("STDEVP", T::All),
        A("STEYX", T::All),
        F("SUBTOTAL", T::AllButFirst),
        F("SUM", T::All),
        A("SUMIF", T::AllButSecond),
        A("SUMIFS", T::FirstAndOdd),
        F("SUMPRODUCT", T::All, R::Lifting, T::All),
        F("SUMSQ", T::All),
        A("SUMX2MY2", T::All),
        A("SUMX2PY2", T::All),
        A("SUMXMY2", T::All),
        F("SWITCH", T::None, R::AnyArg),
        F("TAKE", T::First, R::Always),
        F("TEXTJOIN", T::ThirdUp),
        F("TOCOL", T::First, R::Always),
        F("TOROW", T::First, R::Always),
        F("TRANSPOSE", T::All, R::Always, T::All),
        F("TREND", T::FirstTwo, R::Always, T::All),
        F("UNIQUE", T::First, R::Always),
        F("VAR", T::All),
        F("VAR.P", T::All),
        F("VAR.S", T::All),
        F("VARP", T::All),
        A("VLOOKUP", T::Second),
        F("VSTACK", T::All, R::Always),
        F("WRAPCOLS", T::First, R::Always),
        F("WRAPROWS", T::First, R::Always),
        F("XIRR", T::FirstTwo),
        A("XLOOKUP", T::SecondThird, R::Xlookup),
        A("XMATCH", T::Second),
        F("XNPV", T::AllButFirst),
        A("TTEST", T::FirstTwo),
        A("T.TEST", T::FirstTwo),
        A("FTEST", T::All),
        A("F.TEST", T::All),
        F("XOR", T::All),
    });
    std::ranges::sort(table, {}, &FunctionUse::name);
    return table;
}();

const FunctionUse* function_use(std::string_view name) noexcept {
    const auto it = std::ranges::lower_bound(kFunctions, name, {}, &FunctionUse::name);
    return it != kFunctions.end() && it->name == name ? &*it : nullptr;
}

bool takes_array(Takes takes, std::uint32_t i) noexcept {
    switch (takes) {
        case Takes::None:
            return false;
        case Takes::All:
            return true;
        case Takes::First:
            return i == 0;
        case Takes::Second:
            return i == 1;
        case Takes::AllButFirst:
            return i != 0;
        case Takes::FirstTwo:
            return i <= 1;
        case Takes::SecondThird:
            return i == 1 || i == 2;
        case Takes::ThirdUp:
            return i >= 2;
        case Takes::AllButSecond:
            return i != 1;
        case Takes::Even:
            return i % 2 == 0;
        case Takes::FirstAndOdd:
            return i == 0 || i % 2 == 1;
    }
    return false;
}

// Whether position `i` of a call takes its argument whole when the walk
// marks implied @: a program without dynamic arrays hands a range or an
// array there as it is, so the argument is not intersected. An operation
// inside it still is, as such a program evaluates =SUM(A1:A9*B1:B9) typed
// plainly with the operands of its own row only, unless the position is one
// it evaluates as an array (FunctionUse::arrays). The catalogue's kinds say
// it for its functions.
// The evaluator's own forms take their arguments unevaluated and list every position as whole, so
// for them the table above decides: the conditional and selecting forms (and TEXT) take one value
// where it lifts, the reference, name and LAMBDA forms take what they are given. A function the
// catalogue does not have (an add-in's) keeps its arguments as written.
bool takes_whole_when_marking(const functions::FunctionEntry* entry, Takes takes,
                              std::uint32_t i) noexcept {
    using functions::LazyForm;
    if (takes_array(takes, i) || !entry) return true;
    if (!functions::is_own_form(entry->lazy_form))
        return entry->kind_at(i) == functions::ArgKind::Whole;
    switch (entry->lazy_form) {
        case LazyForm::If:
        case LazyForm::Ifs:
        case LazyForm::IfError:
        case LazyForm::IfNa:
        case LazyForm::Choose:
        case LazyForm::Switch:
        case LazyForm::Text:
        case LazyForm::Offset:
        case LazyForm::Index:
        case LazyForm::Indirect:
        case LazyForm::Subtotal:
        case LazyForm::Aggregate:
            return false;
        default:
            return true;
    }
}

constexpr ArrayUse kUnknown{true, true};

bool is_number(Node n, double value) noexcept {
    return n.kind() == ExprKind::Number && n.number() == value;
}

class Walk {
  public:
    explicit Walk(ArrayUseContext& ctx) : ctx_(ctx) {}

    // Marks, by node id, the nodes of `root`'s tree that take an implied @;
    // only nodes of that tree are marked, never those of names' trees.
    Walk(ArrayUseContext& ctx, Node root, std::vector<std::uint8_t>& marks)
        : ctx_(ctx), marks_(&marks), marked_root_(root) {}

    // True when a walk met a node it could not tell about.
    bool gave_up() const noexcept { return gave_up_; }

    ArrayUse node(Node n, std::uint64_t sheet, bool array_ctx, std::uint64_t depth) {
        if (depth >= kArrayUseDepthLimit || ctx_.visit_budget == 0) {
            gave_up_ = true;
            return kUnknown;
        }
        --ctx_.visit_budget;
        switch (n.kind()) {
            case ExprKind::Number:
            case ExprKind::Text:
            case ExprKind::Bool:
            case ExprKind::Error:
            case ExprKind::Missing:
                return {};
            case ExprKind::Array: {
                const bool multi = n.array_rows() >= 2 || n.array_cols() >= 2;
                return {multi, false, multi};
            }
            case ExprKind::Ref:
                return reference(n);
            case ExprKind::Name:
                return name(n.name(), sheet, array_ctx, depth);
            case ExprKind::StructRef:
                return table_ref(n, sheet);
            case ExprKind::Unary:
                return unary(n, sheet, array_ctx, depth);
            case ExprKind::Binary:
                return binary(n, sheet, array_ctx, depth);
            case ExprKind::Paren:
                return node(n.inner(), sheet, array_ctx, depth + 1);
            case ExprKind::Call:
                return {true, false};
            case ExprKind::Func:
                return call(n, sheet, array_ctx, depth);
        }
        return kUnknown;
    }

  private:
    static ArrayUse reference(Node n) {
        switch (n.area_kind()) {
            case RefArea::Rows:
            case RefArea::Cols:
                return {true, false};
            case RefArea::Area: {
                const RefArea a = n.area();
                if (a.start.row != a.end.row || a.start.col != a.end.col) return {true, false};
                break;
            }
            case RefArea::Cell:
                break;
        }
        return {n.sheet_kind() == formula::SheetTarget::Span, false};
    }

    ArrayUse tree(const formula::Expr& tree, std::uint64_t sheet, bool array_ctx,
                  std::uint64_t depth) {
        if (tree.empty()) return {true, false};
        return node(tree.root(), sheet, array_ctx, depth);
    }

    ArrayUse name(std::string_view text, std::uint64_t sheet, bool array_ctx, std::uint64_t depth) {
        for (auto it = ctx_.bindings.rbegin(); it != ctx_.bindings.rend(); ++it)
            if (eq_ignore_ascii_case(it->name, text)) return it->use;
        const model::Workbook& book = ctx_.workbook;
        if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
            if (const auto found = book.sheet_index(unquote_sheet_name(text.substr(0, bang))))
                sheet = *found;
            text = text.substr(bang + 1);
        }
        if (const model::DefinedName* defined = book.find_name(text, sheet)) {
            const std::uint64_t own = defined->scope.value_or(sheet);
            // The kept tree, parsed once when the name was made.
            if (const model::Formula* kept = defined->kept_formula()) {
                if (!kept->parsed_tree()) return {true, false};
                return tree(*kept->parsed_tree(), own, array_ctx, depth + 1);
            }
            std::string_view body = defined->formula;
            while (body.starts_with('=')) body.remove_prefix(1);
            const auto parsed = formula::parse_formula(body, false, true);
            if (!parsed) return {true, false};
            return tree(*parsed, own, array_ctx, depth + 1);
        }
        return {book.find_table(text).has_value(), false};
    }

    ArrayUse table_ref(Node n, std::uint64_t sheet) {
        const formula::StructRefView ref = n.struct_ref();
        const model::Workbook& book = ctx_.workbook;
        const model::Table* table = nullptr;
        if (!ref.table.empty()) {
            if (const auto at = book.find_table(ref.table))
                table = &(*book.sheet(at->sheet).tables)[at->table];
        } else if (const model::Sheet* s = book.find_sheet(sheet)) {
            table = s->table_at(ctx_.row, ctx_.col);
        }
        const bool one_row = std::ranges::any_of(ref.specials, [](formula::StructSpecial s) {
            return s == formula::StructSpecial::Headers || s == formula::StructSpecial::Totals ||
                   s == formula::StructSpecial::ThisRow;
        });
        // No table counts as wider than one column.
        bool one_col = false;
        if (!table)
            one_col = false;
        else if (!ref.first_col)
            one_col = table->columns.size() == 1;
        else if (!ref.last_col)
            one_col = true;
        else
            one_col = eq_ignore_ascii_case(*ref.first_col, *ref.last_col);
        return {!(one_row && one_col), false};
    }

    ArrayUse unary(Node n, std::uint64_t sheet, bool array_ctx, std::uint64_t depth) {
        const ArrayUse inner = node(n.operand(), sheet, array_ctx, depth + 1);
        const formula::UnaryOp op = n.unary_op();
        if (formula::is_trim(op) || op == formula::UnaryOp::Spill) return {true, inner.lifted};
        if (op == formula::UnaryOp::ImplicitIntersection) return {false, inner.lifted};
        if (inner.multi_valued && !array_ctx && wrap(n.operand(), inner))
            return {false, inner.lifted};
        return {inner.multi_valued, inner.lifted || (inner.multi_valued && !array_ctx),
                inner.constant};
    }

    static bool is_reference_op(formula::BinaryOp op) noexcept {
        return op == formula::BinaryOp::Range || op == formula::BinaryOp::Union ||
               op == formula::BinaryOp::Intersect;
    }

    ArrayUse binary(Node n, std::uint64_t sheet, bool array_ctx, std::uint64_t depth) {
        // The left spine, walked without recursion; nested chains (through
        // the right operands) use the list past this one's end.
        const std::size_t base = spine_.size();
        spine_.push_back(n);
        Node leftmost = n.left();
        while (leftmost.kind() == ExprKind::Binary) {
            if (ctx_.visit_budget == 0) {
                spine_.resize(base);
                gave_up_ = true;
                return kUnknown;
            }
            --ctx_.visit_budget;
            spine_.push_back(leftmost);
            leftmost = leftmost.left();
        }
        const std::size_t end = spine_.size();
        ArrayUse acc = node(leftmost, sheet, array_ctx, depth + 1);
        for (std::size_t i = end; i-- > base;) {
            const Node op = spine_[i];
            const ArrayUse right = node(op.right(), sheet, array_ctx, depth + 1);
            if (is_reference_op(op.binary_op())) {
                acc = {true, acc.lifted || right.lifted};
            } else {
                bool left_multi = acc.multi_valued;
                bool right_multi = right.multi_valued;
                if (!array_ctx) {
                    if (left_multi && wrap(op.left(), acc)) left_multi = false;
                    if (right_multi && wrap(op.right(), right)) right_multi = false;
                }
                const bool multi = left_multi || right_multi;
                const bool constant =
                    multi && (!left_multi || acc.constant) && (!right_multi || right.constant);
                acc = {multi, acc.lifted || right.lifted || (multi && !array_ctx), constant};
            }
        }
        spine_.resize(base);
        return acc;
    }

    ArrayUse let(Node n, std::uint64_t sheet, bool array_ctx, std::uint64_t depth) {
        const std::size_t saved = ctx_.bindings.size();
        const std::uint32_t last = n.arg_count() - 1;
        bool lifted = false;
        for (std::uint32_t i = 0; i + 1 < last; i += 2) {
            if (n.arg(i).kind() != ExprKind::Name) continue;
            const ArrayUse value = node(n.arg(i + 1), sheet, array_ctx, depth + 1);
            lifted = lifted || value.lifted;
            ctx_.bindings.push_back({std::string(n.arg(i).name()), value});
        }
        const ArrayUse body = node(n.arg(last), sheet, array_ctx, depth + 1);
        truncate_bindings(ctx_, saved);
        return {body.multi_valued, body.lifted || lifted, body.constant};
    }

    ArrayUse call(Node n, std::uint64_t sheet, bool array_ctx, std::uint64_t depth) {
        const std::string_view fn = n.name();
        const std::uint32_t argc = n.arg_count();
        if (fn == "LET" && argc >= 3) return let(n, sheet, array_ctx, depth);
        if (argc >= 256) return kUnknown;
        const FunctionUse* use = function_use(fn);
        const Takes takes = use ? use->takes : Takes::None;
        // Marking follows what the evaluator hands each position; the
        // analysis alone keeps to the table.
        const functions::FunctionEntry* entry = marks_ ? functions::find_function(fn) : nullptr;
        // A program without dynamic arrays hands T its argument as a
        // reference and T reads the reference's first cell: the range stays
        // whole and the call as a whole takes the @, which gives the first
        // cell's value of the lifted call.
        const bool reads_first_cell = marks_ && fn == "T";
        std::array<ArrayUse, 256> args_use{};
        bool lifted = false;
        bool lifting = false;
        bool any_multi = false;
        // Whether every multi-valued argument that lifts, or that a
        // conditional form may return, holds only array constants.
        bool lifting_constant = true;
        bool multi_constant = true;
        for (std::uint32_t i = 0; i < argc; ++i) {
            const bool whole =
                marks_ ? takes_whole_when_marking(entry, takes, i) : takes_array(takes, i);
            const bool arg_ctx = array_ctx || (use && (marks_ || use->arrays_everywhere) &&
                                               takes_array(use->arrays, i));
            ArrayUse a = node(n.arg(i), sheet, arg_ctx, depth + 1);
            if (a.multi_valued && !whole && !arg_ctx && !reads_first_cell && wrap(n.arg(i), a))
                a.multi_valued = false;
            args_use[i] = a;
            lifted = lifted || a.lifted;
            any_multi = any_multi || a.multi_valued;
            if (a.multi_valued) multi_constant = multi_constant && a.constant;
            if (a.multi_valued && !whole) {
                lifting = true;
                lifting_constant = lifting_constant && a.constant;
                if (!arg_ctx) lifted = true;
            }
        }
        const Result rule = use ? use->result : Result::Lifting;
        bool multi = false;
        bool constant = false;
        switch (rule) {
            case Result::Lifting: {
                const bool named = ctx_.workbook.find_name(fn, sheet) != nullptr;
                multi = lifting || named;
                constant = lifting && lifting_constant && !named;
                break;
            }
            case Result::AnyArg:
                multi = any_multi;
                constant = any_multi && multi_constant;
                break;
            case Result::RowCol:
                multi = argc > 0 && args_use[0].multi_valued;
                if (multi && !array_ctx) {
                    if (wrap(n, {}))
                        multi = false;
                    else
                        lifted = true;
                }
                break;
            case Result::Always:
                multi = true;
                break;
            case Result::Index:
                multi = index_result(n, args_use);
                break;
            case Result::Offset:
                multi = offset_result(n, args_use);
                break;
            case Result::Xlookup:
                multi = xlookup_result(n, lifting);
                break;
            case Result::Indirect:
                multi = indirect_result(n, sheet, array_ctx, depth);
                break;
        }
        if (reads_first_cell && multi && !array_ctx && wrap(n, {multi, lifted, constant}))
            multi = false;
        return {multi, lifted, constant};
    }

    static bool one_column_ref(Node n) {
        if (n.kind() != ExprKind::Ref) return false;
        const RangeRef r = formula::ref_bounds(n.area());
        return r.start.col == r.end.col;
    }

    static bool index_result(Node n, const std::array<ArrayUse, 256>& args) {
        const std::uint32_t argc = n.arg_count();
        if (argc < 2) return true;
        const auto single = [&](std::uint32_t i) {
            return is_single_position(n.arg(i), args[i].multi_valued ? 1 : 0);
        };
        if (argc == 2) return !(single(1) && one_column_ref(n.arg(0)));
        return !(single(1) && single(2));
    }

    static bool offset_result(Node n, const std::array<ArrayUse, 256>& args) {
        const std::uint32_t argc = n.arg_count();
        if (argc < 4) return argc > 0 && args[0].multi_valued;
        if (argc == 4) return is_number(n.arg(3), 1) ? args[0].multi_valued : true;
        return !(is_number(n.arg(3), 1) && is_number(n.arg(4), 1));
    }

    static bool xlookup_result(Node n, bool lifting) {
        if (n.arg_count() < 3 || lifting) return true;
        const Node lookup = n.arg(1);
        const Node back = n.arg(2);
        if (lookup.kind() != ExprKind::Ref || back.kind() != ExprKind::Ref) return true;
        const RangeRef l = formula::ref_bounds(lookup.area());
        const RangeRef r = formula::ref_bounds(back.area());
        if (l.start.col == l.end.col) return r.start.col != r.end.col;
        return r.start.row != r.end.row;
    }

    bool indirect_result(Node n, std::uint64_t sheet, bool array_ctx, std::uint64_t depth) {
        if (n.arg_count() == 0 || n.arg(0).kind() != ExprKind::Text) return true;
        if (n.arg_count() >= 2 && n.arg(1).kind() == ExprKind::Bool && !n.arg(1).boolean())
            return true;
        const auto parsed = formula::parse_formula(n.arg(0).text(), false, false);
        if (!parsed) return true;
        return tree(*parsed, sheet, array_ctx, depth + 1).multi_valued;
    }

    // Marks `n`, of use `use`, for an implied @ when marking and `n` belongs
    // to the marked tree; the caller then counts it as one value. What is
    // multi-valued only through array constants is never intersected.
    bool wrap(Node n, const ArrayUse& use) noexcept {
        if (use.constant) return false;
        if (!marks_ || !n.same_tree(marked_root_) || n.id() >= marks_->size()) return false;
        (*marks_)[n.id()] = 1;
        return true;
    }

    ArrayUseContext& ctx_;
    std::vector<std::uint8_t>* marks_ = nullptr;
    Node marked_root_;  // a node of the marked tree
    bool gave_up_ = false;
    // The left spines of the binary chains being combined.
    std::vector<Node> spine_;
};

void walk_root_mark(std::vector<std::uint8_t>& marks, Node root) {
    if (root.id() < marks.size()) marks[root.id()] = 1;
}

}  // namespace

ArrayUse analyze_array_use(ArrayUseContext& context, formula::Node node, std::uint64_t sheet,
                           bool array_context, std::uint64_t depth) {
    return Walk(context).node(node, sheet, array_context, depth);
}

bool mark_implied_intersections(ArrayUseContext& context, formula::Node root, std::uint64_t sheet,
                                std::vector<std::uint8_t>& marks) {
    Walk walk(context, root, marks);
    const ArrayUse use = walk.node(root, sheet, false, 0);
    if (!walk.gave_up() && use.multi_valued) walk_root_mark(marks, root);
    if (walk.gave_up()) {
        std::ranges::fill(marks, std::uint8_t{0});
        return false;
    }
    return true;
}

bool is_single_position(formula::Node argument, std::uint8_t multi) noexcept {
    if (argument.kind() == formula::ExprKind::Number) return argument.number() >= 1;
    if (argument.kind() == formula::ExprKind::Func &&
        (argument.name() == "MATCH" || argument.name() == "XMATCH"))
        return multi == 0;
    return false;
}

void truncate_bindings(ArrayUseContext& context, std::size_t length) {
    if (context.bindings.size() > length) context.bindings.resize(length);
}

}  // namespace calvix::xlsx
