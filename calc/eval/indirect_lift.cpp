// calc/eval/indirect_lift.cpp — the calls of indirect_lift.h.
#include "calc/eval/indirect_lift.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/eval/catalogue_call.h"
#include "calc/eval/evaluator.h"
#include "calc/eval/indirect.h"
#include "core/name_compare.h"

namespace calvix::calc {

namespace {

// More texts than this are refused with #VALUE!: each one is parsed and,
// lifted, makes a call.
constexpr std::uint64_t kMaxLiftedTexts = 65'536;

enum class Lift : std::uint8_t { None, EachText, AllTogether };

Lift lift_of(const functions::FunctionEntry& fn) {
    if (fn.stored_cell_walk != functions::StoredCellWalk::None) return Lift::AllTogether;
    static constexpr std::array<std::string_view, 10> kEachText = {
        "SUMIF",      "COUNTIF", "SUMIFS", "COUNTIFS", "AVERAGEIF",
        "AVERAGEIFS", "MAXIFS",  "MINIFS", "N",        "T"};
    static_assert(std::ranges::all_of(kEachText, name_may_lift_indirect_texts),
                  "may_lift_indirect_texts lets every function of the list through");
    const auto same = [&](std::string_view name) { return eq_ignore_ascii_case(name, fn.name); };
    return std::ranges::any_of(kEachText, same) ? Lift::EachText : Lift::None;
}

// An INDIRECT argument and the value of its text argument.
struct TextArg {
    formula::Node call;
    Value texts;
};

// Element (r, c) of a text argument: a single text stands for every
// element; past an array's extent #N/A.
Value text_at(const Value& texts, std::size_t r, std::size_t c) {
    if (!texts.is_array()) return texts;
    const Array& a = texts.as_array();
    if (a.full_rows() == 1) r = 0;
    if (a.full_cols() == 1) c = 0;
    if (r >= a.full_rows() || c >= a.full_cols()) return Value::error(ErrorKind::NA);
    return a.element(r, c);
}

// Pins set on the context for the life of the object, the outer ones kept.
class PinScope {
  public:
    PinScope(EvalState& ctx, std::size_t n) : ctx_(ctx), saved_(ctx.indirect_pins) {
        pins_.reserve(n);  // no reallocation: the pins point at each other
    }
    ~PinScope() { ctx_.indirect_pins = saved_; }
    PinScope(const PinScope&) = delete;
    PinScope& operator=(const PinScope&) = delete;

    void pin(formula::Node call, Operand reference) {
        const IndirectPin* outer = pins_.empty() ? saved_ : &pins_.back();
        pins_.push_back(
            IndirectPin{call, std::move(reference), ctx_.lambda_depth, ctx_.scopes.size(), outer});
        ctx_.indirect_pins = &pins_.back();
    }

  private:
    EvalState& ctx_;
    const IndirectPin* saved_;
    std::vector<IndirectPin> pins_;
};

// Every reference the texts name, joined; the first text's error stops it.
Operand all_references(EvalState& ctx, const TextArg& arg) {
    if (!arg.texts.is_array()) return indirect_of_text(ctx, arg.call, arg.texts);
    const Array& a = arg.texts.as_array();
    if (std::uint64_t(a.full_rows()) * a.full_cols() > kMaxLiftedTexts)
        return Operand::error(ErrorKind::Value);
    AreaList areas;
    for (std::size_t r = 0; r < a.full_rows(); ++r)
        for (std::size_t c = 0; c < a.full_cols(); ++c) {
            Operand one = indirect_of_text(ctx, arg.call, a.element(r, c));
            if (!one.is_ref()) return one;
            for (const Area& area : one.areas()) areas.push_back(area);
        }
    return Operand(std::move(areas));
}

// The call's result as one element of the lifted array.
Value as_element(EvalState& ctx, Operand result) {
    Value v = Operand::to_value(ctx, std::move(result));
    if (names_several(v)) return Value::error(ErrorKind::Value);
    return v.to_scalar();
}

Operand call_each_text(EvalState& ctx, const functions::FunctionCatalogue& catalogue,
                       const functions::FunctionEntry& fn, const ArgExprs& args,
                       std::span<const TextArg> texts) {
    std::size_t rows = 1;
    std::size_t cols = 1;
    for (const TextArg& t : texts) {
        if (!t.texts.is_array()) continue;
        rows = std::max(rows, t.texts.as_array().full_rows());
        cols = std::max(cols, t.texts.as_array().full_cols());
    }
    if (std::uint64_t(rows) * cols > kMaxLiftedTexts) return Operand::error(ErrorKind::Value);
    std::vector<Value> results;
    results.reserve(rows * cols);
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) {
            PinScope scope(ctx, texts.size());
            for (const TextArg& t : texts)
                scope.pin(t.call, indirect_of_text(ctx, t.call, text_at(t.texts, r, c)));
            results.push_back(as_element(ctx, call_catalogue_entry(ctx, catalogue, fn, args)));
        }
    if (rows == 1 && cols == 1) return Operand(std::move(results.front()));
    std::optional<Array> array = Array::from_vec(rows, cols, std::move(results));
    if (!array) return Operand::error(ErrorKind::Value);
    return Operand(Value::from_array(std::move(*array)));
}

}  // namespace

std::optional<Operand> call_over_indirect_texts(EvalState& ctx,
                                                const functions::FunctionCatalogue& catalogue,
                                                const functions::FunctionEntry& fn,
                                                const ArgExprs& args) {
    std::vector<TextArg> texts;
    for (std::uint32_t j = 0; j < args.size(); ++j) {
        const formula::Node arg = args[j];
        if (!arg.is(formula::ExprKind::Func) || arg.name() != "INDIRECT") continue;
        if (arg.arg_count() < 1 || arg.arg_count() > 2 || indirect_pin(ctx, arg) != nullptr)
            continue;
        if (texts.empty() && lift_of(fn) == Lift::None) return std::nullopt;
        texts.push_back(TextArg{arg, Value()});
    }
    if (texts.empty()) return std::nullopt;
    bool several = false;
    for (TextArg& t : texts) {
        ctx.host->note_volatile();
        t.texts = eval_value(ctx, t.call.arg(0));
        several = several || names_several(t.texts);
    }
    if (several && lift_of(fn) == Lift::EachText)
        return call_each_text(ctx, catalogue, fn, args, texts);
    PinScope scope(ctx, texts.size());
    for (const TextArg& t : texts) scope.pin(t.call, all_references(ctx, t));
    return call_catalogue_entry(ctx, catalogue, fn, args);
}

}  // namespace calvix::calc
