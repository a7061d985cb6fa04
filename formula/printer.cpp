// formula/printer.cpp — printing Expr trees as canonical formula text, with an
// explicit work stack instead of recursion.
//
// The printer pops work items off a stack: a node to print, a node to go on
// with after one of its children, or a fixed text. Children are printed in
// order, leaves at once; at a child that is not a leaf the parent is pushed
// back (to go on after it) and then the child. A left spine of thousands of
// binary operators thus costs one stack entry per operator on the heap and no
// call stack at all. The text goes through a small buffer, since it is
// written in many pieces of a few characters.
//
// Each node item carries its context: what stands directly before its text and
// the precedence of the operator directly after it. The context exists because
// a few renderings, harmless elsewhere, read back differently next to certain
// neighbours:
//   - `A1#` right after `B1:` is swallowed into the range B1:A1, and before an
//     intersection space the `#` makes the lexer drop the space;
//   - `@x` before `:` would take the range into its operand, after an
//     intersection space the lexer drops the space, and `@-x` before `%`, `,`
//     or a space hands that operator to the minus (which reads its operand at
//     a lower precedence than `@`);
//   - a trim operator right of a `:` binds the wrong way.
// In those places the equivalent function form (ANCHORARRAY, SINGLE, _TRO_…)
// is written; it parses back to the very same node.
#include "formula/printer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/cell_ref.h"
#include "core/general_format.h"
#include "core/limits.h"
#include "core/name_compare.h"
#include "core/sheet_name.h"
#include "core/unicode.h"
#include "formula/lexer.h"
#include "formula/printer_parts.h"
#include "formula/qualified_name.h"
#include "formula/structured_ref.h"

namespace calvix::formula {

using namespace printing;

namespace {

struct Item {
    const char* text;     // a fixed text to append, or nullptr for a node
    std::uint32_t value;  // the text's length, or the node's id
    std::uint32_t index;  // kStart, or the child at which a node goes on
    Ctx ctx;              // the context of a node
};
constexpr std::uint32_t kStart = 0xFFFFFFFFu;

// The work stack: a few dozen items inline (a typical formula never needs
// more), the rest on the heap.
class ItemStack {
  public:
    ItemStack() = default;
    ItemStack(const ItemStack&) = delete;
    ItemStack& operator=(const ItemStack&) = delete;

    bool empty() const noexcept { return size_ == 0; }
    [[gnu::always_inline]] void push(const Item& it) {
        if (size_ == capacity_) [[unlikely]]
            grow();
        new (data_ + size_++) Item(it);
    }
    Item pop() noexcept { return data_[--size_]; }

  private:
    // Out of line and cold: keeps push small enough to inline everywhere.
    [[gnu::noinline, gnu::cold]] void grow() {
        std::vector<Item> bigger(capacity_ * 2);
        std::copy(data_, data_ + size_, bigger.begin());
        heap_ = std::move(bigger);
        data_ = heap_.data();
        capacity_ = heap_.size();
    }

    // Raw storage: the items are written before they are read, and a typical
    // formula touches only a few of the inline slots.
    static constexpr std::size_t kInline = 32;
    alignas(Item) unsigned char inline_[kInline * sizeof(Item)];
    Item* data_ = reinterpret_cast<Item*>(inline_);
    std::size_t size_ = 0;
    std::size_t capacity_ = kInline;
    std::vector<Item> heap_;
};

bool is_leaf(Node n) noexcept {
    switch (n.kind()) {
        case ExprKind::Array:
        case ExprKind::Unary:
        case ExprKind::Binary:
        case ExprKind::Func:
        case ExprKind::Call:
        case ExprKind::Paren:
            return false;
        default:
            return true;
    }
}

// The printer proper. Children are printed in order: a leaf child at once; at
// the first child that is not a leaf, the parent is put back on the stack to
// go on after it ("resume" items), then the child.
class Printer {
  public:
    // Prints the tree `tree` belongs to, from whichever of its nodes
    // `print` is given.
    Printer(std::string& out, Node tree, bool names_as_held = false,
            const SubtreeTexts* known = nullptr)
        : out_(out), tree_(tree), names_as_held_(names_as_held), known_(known) {}

    void print(NodeId root, Ctx c) {
        push_node(root, c);
        drain();
        out_.flush();
    }

  private:
    void drain() {
        while (!stack_.empty()) {
            const Item it = stack_.pop();
            if (it.text) {
                out_.append(it.text, it.value);
            } else if (it.index == kStart) {
                node(tree_.at(it.value), it.ctx);
            } else {
                resume(tree_.at(it.value), it.index, it.ctx);
            }
        }
    }

    void push_node(NodeId id, Ctx c) { stack_.push({nullptr, id, kStart, c}); }
    void push_node(Node n, Ctx c) { push_node(n.id(), c); }
    void push_resume(Node n, std::uint32_t index, Ctx c) {
        stack_.push({nullptr, n.id(), index, c});
    }
    void push_text(std::string_view s) {
        if (!s.empty()) stack_.push({s.data(), static_cast<std::uint32_t>(s.size()), 0, {}});
    }
    // `name(` x `)` (the name's text includes the parenthesis).
    void function_form(std::string_view name_paren, Node x) {
        out_.append(name_paren);
        push_text(")");
        push_node(x, {});
    }

    void node(Node n, Ctx c);
    void leaf(Node n);
    void resume(Node n, std::uint32_t index, Ctx c);
    void items(Node n, std::uint32_t from, Ctx c);
    void binary_rest(Node n, Ctx c);
    void unary(Node n, Ctx c);
    void trim(Node n, Ctx c);
    void range(Node left, Node right, std::string_view sep, Ctx c);

    Sink out_;
    Node tree_;  // a node of the tree printed: the items on the stack are its ids
    bool names_as_held_;
    // Texts of subtrees printed before whose text does not depend on their
    // context (SubtreeTexts), written as they are.
    const SubtreeTexts* known_;
    ItemStack stack_;
    // The leaves whose sheet names are written without quotes (few: one per
    // trim operator that needs it).
    std::vector<NodeId> bare_sheets_;
    bool bare_sheet(Node n) const noexcept {
        return !bare_sheets_.empty() &&
               std::ranges::find(bare_sheets_, n.id()) != bare_sheets_.end();
    }
};

void Printer::leaf(Node n) {
    switch (n.kind()) {
        case ExprKind::Number:
            append_number(out_, n.number());
            return;
        case ExprKind::Text:
            out_ += '"';
            append_doubling(out_, n.text(), '"');
            out_ += '"';
            return;
        case ExprKind::Bool:
            out_ += n.boolean() ? "TRUE" : "FALSE";
            return;
        case ExprKind::Error:
            out_ += error_literal(n.error());
            return;
        case ExprKind::Ref:
            append_ref(out_, n, ":", bare_sheet(n));
            return;
        case ExprKind::Name:
            append_name(out_, n.name(), bare_sheet(n));
            return;
        case ExprKind::StructRef:
            append_struct_ref(out_, n.struct_ref(), true);
            return;
        default:
            return;  // Missing: nothing
    }
}

void Printer::node(Node n, Ctx c) {
    // Not while a trim has asked for a sheet name to be written bare: the
    // leaf may be inside a subtree printed before.
    if (known_ && bare_sheets_.empty())
        if (const std::string_view known = known_->remembered(n.id()); !known.empty()) {
            out_.append(known);
            return;
        }
    switch (n.kind()) {
        case ExprKind::Array:
            out_ += '{';
            items(n, 0, c);
            return;
        case ExprKind::Unary:
            unary(n, c);
            return;
        case ExprKind::Binary: {
            if (n.binary_op() == BinaryOp::Range) {
                range(n.left(), n.right(), ":", c);
                return;
            }
            const Node left = n.left();
            if (is_leaf(left)) {
                leaf(left);
                binary_rest(n, c);
            } else {
                push_resume(n, 1, c);
                push_node(left, left_ctx(n, c));
            }
            return;
        }
        case ExprKind::Func:
            if (names_as_held_)
                out_.append(n.name());
            else
                append_function_name(out_, n.name());
            out_ += '(';
            items(n, 0, c);
            return;
        case ExprKind::Call: {
            const Node callee = n.callee();
            if (is_leaf(callee)) {
                leaf(callee);
                resume(n, 1, c);
            } else {
                push_resume(n, 1, c);
                push_node(callee, {c.lead, c.lead_word, c.level, 0, WordShape::None});
            }
            return;
        }
        case ExprKind::Paren: {
            out_ += '(';
            const Node inner = n.inner();
            if (is_leaf(inner)) {
                leaf(inner);
                out_ += ')';
            } else {
                push_text(")");
                push_node(inner, {});
            }
            return;
        }
        default:
            leaf(n);
            return;
    }
}

void Printer::resume(Node n, std::uint32_t index, Ctx c) {
    switch (n.kind()) {
        case ExprKind::Binary:
            binary_rest(n, c);
            return;
        case ExprKind::Call:
            if (index == 1) out_ += '(';
            items(n, index, c);
            return;
        default:
            items(n, index, c);
            return;
    }
}

// The children of an array, a function or a call from child `from` on, with
// their separators and the closing bracket.
void Printer::items(Node n, std::uint32_t from, Ctx c) {
    const std::uint32_t count = n.child_count();
    const bool array = n.is(ExprKind::Array);
    const std::uint32_t first = n.is(ExprKind::Call) ? 1 : 0;
    const std::uint32_t cols = array ? n.array_cols() : 0;
    for (std::uint32_t i = from; i < count; ++i) {
        if (i > first) out_ += array && i % cols == 0 ? ';' : ',';
        const Node x = n.child(i);
        if (is_leaf(x)) {
            leaf(x);
            continue;
        }
        push_resume(n, i + 1, c);
        push_node(x, {});
        return;
    }
    out_ += array ? '}' : ')';
}

// The operator and the right operand of a binary node (not a range).
void Printer::binary_rest(Node n, Ctx c) {
    const BinaryOp op = n.binary_op();
    out_ += binary_op_text(op);
    const Node right = n.right();
    if (is_leaf(right)) {
        leaf(right);
    } else {
        push_node(right, right_ctx(op, c));
    }
}

void Printer::unary(Node n, Ctx c) {
    const UnaryOp op = n.unary_op();
    const Node x = n.operand();
    switch (op) {
        case UnaryOp::Neg:
        case UnaryOp::Plus:
            out_ += op == UnaryOp::Neg ? '-' : '+';
            push_node(x, sign_operand_ctx(c));
            return;
        case UnaryOp::Percent:
            push_text("%");
            push_node(x, {c.lead, c.lead_word, c.level, kPrecPercent, WordShape::None});
            return;
        case UnaryOp::ImplicitIntersection:
            if (at_as_function(x, c)) {
                function_form("SINGLE(", x);
            } else {
                out_ += '@';
                push_node(x, at_operand_ctx(c));
            }
            return;
        case UnaryOp::Spill:
            if (x.is(ExprKind::Error)) {
                // A spilled reference that became #REF! is written #REF!.
                push_node(x, c);
            } else if (spill_as_function(x, c)) {
                function_form("ANCHORARRAY(", x);
            } else {
                push_text("#");
                push_node(x, {c.lead, c.lead_word, c.level, 0, WordShape::None});
            }
            return;
        default:
            trim(n, c);
            return;
    }
}

void Printer::trim(Node n, Ctx c) {
    const TrimKind k = trim_kind(n.unary_op());
    const Node x = n.operand();
    if (x.is(ExprKind::Error)) {
        push_node(x, c);
        return;
    }
    if (x.is(ExprKind::Ref) && !is_cell_ref(x)) {
        if (trim_ref_as_function(x, c)) {
            function_form(spelling(k).function, x);
        } else {
            append_ref(out_, x, spelling(k).op, bare_sheet(x));
        }
        return;
    }
    if (is_range(x)) {
        if (trim_op_form(n, c)) {
            range(x.left(), x.right(), spelling(k).op, c);
        } else {
            function_form(spelling(k).function, x);
        }
        return;
    }
    out_ += "TRIMRANGE(";
    push_text(spelling(k).trimrange_tail);
    push_node(x, {});
}

// A range or a trim operator in its operator form: the two sides with `sep`
// (":" or the trim's operator) between them, and blanks where the lexer would
// otherwise glue the operator to a side; the parser drops them again.
void Printer::range(Node left, Node right, std::string_view sep, Ctx c) {
    const Ctx lc{c.lead, c.lead_word, c.level, kPrecRange, leading_word(right)};
    const std::uint8_t lead = sep.back() == '.' ? std::uint8_t(kAfterTrimDot) : std::uint8_t(0);
    const Ctx rc{lead, trailing_word(left, lc), kPrecRange + 1, c.trail, c.trail_word};
    bool via_trim = false;
    const Node lt = rightmost_leaf(left, via_trim);
    const Node rl = leftmost_leaf(right, rc);
    std::string rl_text;
    if (rl.is(ExprKind::Number) || rl.is(ExprKind::Ref) || rl.is(ExprKind::Name))
        rl_text = formula_text(rl);
    // The characters the right side starts with (a function or table name
    // may begin like a row part or with a ".").
    std::string_view rl_start = rl_text;
    if (rl.is(ExprKind::Func)) rl_start = rl.name();
    if (rl.is(ExprKind::StructRef)) rl_start = rl.struct_ref().table;

    std::string_view before, after;
    if (sep != ":") {
        if (blank_before_trim(lt, rl)) before = " ";
        // ":." and ".:." are trim operators only before a letter, a digit or
        // a "$": a quoted sheet name after them is written bare where the
        // lexer reads it back as the same sheet.
        std::optional<Node> bare;
        if (sep.back() == '.') {
            if (!starts_with_word_char(right, rc, bare)) {
                // Only a union in the open keeps a trim in its operator form
                // here (see trim_op_form). A #REF! right of it was written
                // after a sheet part, which the parser drops: one stands in
                // for it again.
                if (right.is(ExprKind::Error)) after = "REF!";
            } else if (bare) {
                bare_sheets_.push_back(bare->id());
            }
        }
    } else if (is_word_leaf(lt) || lt.is(ExprKind::Number)) {
        const std::string lt_text = formula_text(lt);
        bool split = false;
        if (lt.is(ExprKind::Number)) {
            // 1:3 would be read as the rows 1 to 3.
            split = lt_text.find_first_not_of("0123456789") == std::string::npos &&
                    starts_like_row_part(rl_start);
        } else {
            // A word ending in "." before ":" reads as a trim operator; a
            // word before ":Data!" reads as the 3-D sheet span word:Data,
            // except after a reference on the same sheet (Data!A1:Data!C3,
            // Data!A:A:Data!C:C).
            split = lt_text.back() == '.';
            if (!split) {
                if (const auto sheet = unquoted_leading_sheet(rl)) {
                    const bool same_sheet = !via_trim && lt.is(ExprKind::Ref) &&
                                            lt.sheet_kind() == SheetTarget::Named &&
                                            eq_ignore_case(lt.sheet_name(), *sheet);
                    split = !same_sheet;
                }
                split = split || span_reads_as_corner(lt, rl);
            }
        }
        if (split) before = " ";
    }
    // ":" or ".:" followed by "." and a letter reads as another trim operator
    // (a word, a function or a table may begin with ".").
    if (after.empty() && !rl_start.empty() && rl_start.front() == '.') after = " ";
    push_node(right, rc);
    push_text(after);
    push_text(sep);
    push_text(before);
    push_node(left, lc);
}

}  // namespace

void write_formula(std::string& out, Node node) {
    Printer p(out, node);
    p.print(node.id(), {});
}

void write_formula(std::string& out, const Expr& tree) {
    if (tree.empty()) return;
    write_formula(out, tree.root());
}

std::string_view SubtreeTexts::remembered(NodeId id) const noexcept {
    if (id >= places_.size()) return {};
    const Place place = places_[id];
    return std::string_view(texts_).substr(place.at, place.size);
}

std::string SubtreeTexts::text(Node node) {
    if (const std::string_view known = remembered(node.id()); !known.empty())
        return std::string(known);
    scratch_.clear();
    Printer p(scratch_, node, false, this);
    p.print(node.id(), {});
    if (!is_leaf(node) && stands_alone(node)) {
        if (node.id() >= places_.size()) places_.resize(std::size_t{node.id()} + 1);
        places_[node.id()] = Place{static_cast<std::uint32_t>(texts_.size()),
                                   static_cast<std::uint32_t>(scratch_.size())};
        texts_ += scratch_;
    }
    return scratch_;
}

// True when the text of `node` is the same whatever stands around it. The
// context reaches a node only through operators and a call's callee; the
// arguments of functions and calls, an array's items and the inside of
// parentheses are printed without one. Where it reaches, only the spill and
// intersection operators, trims and ranges look at it (a range between two
// leaves does not).
bool SubtreeTexts::stands_alone(Node node) {
    std::vector<Node>& stack = stack_;
    stack.assign(1, node);
    while (!stack.empty()) {
        const Node n = stack.back();
        stack.pop_back();
        if (is_leaf(n) || !remembered(n.id()).empty()) continue;
        switch (n.kind()) {
            case ExprKind::Func:
            case ExprKind::Array:
            case ExprKind::Paren:
                continue;
            case ExprKind::Call:
                stack.push_back(n.callee());
                continue;
            case ExprKind::Unary:
                switch (n.unary_op()) {
                    case UnaryOp::Neg:
                    case UnaryOp::Plus:
                    case UnaryOp::Percent:
                        stack.push_back(n.operand());
                        continue;
                    default:
                        return false;
                }
            case ExprKind::Binary:
                if (n.binary_op() == BinaryOp::Range) {
                    if (!is_leaf(n.left()) || !is_leaf(n.right())) return false;
                    continue;
                }
                stack.push_back(n.left());
                stack.push_back(n.right());
                continue;
            default:
                return false;
        }
    }
    return true;
}

std::string formula_text_names_as_held(const Expr& tree) {
    std::string out;
    if (tree.empty()) return out;
    Printer p(out, tree.root(), true);
    p.print(tree.root().id(), {});
    return out;
}

std::string formula_text(const Expr& tree) {
    std::string out;
    write_formula(out, tree);
    return out;
}

std::string formula_text(Node node) {
    std::string out;
    write_formula(out, node);
    return out;
}

namespace {

// The text that `write(sink)` writes.
template <class Write>
std::string text_of(Write&& write) {
    std::string text;
    Sink out(text);
    write(out);
    out.flush();
    return text;
}

}  // namespace

std::string write_sheet_prefix(const SheetTarget& sheet) {
    return text_of(
        [&](Sink& out) { append_sheet_prefix(out, sheet.kind, sheet.name, sheet.last); });
}

std::string write_sheet_prefix(Node ref) {
    return text_of([&](Sink& out) {
        append_sheet_prefix(out, ref.sheet_kind(), ref.sheet_name(), ref.sheet_last());
    });
}

std::string write_struct_ref(const StructRefView& ref, bool this_row_shorthand) {
    return text_of([&](Sink& out) { append_struct_ref(out, ref, this_row_shorthand); });
}

std::string write_struct_ref(const StructRef& ref, bool this_row_shorthand) {
    StructRefView v;
    v.table = ref.table;
    v.specials = ref.specials;
    if (ref.first_col) v.first_col = *ref.first_col;
    if (ref.last_col) v.last_col = *ref.last_col;
    return write_struct_ref(v, this_row_shorthand);
}

std::string escape_struct_name(std::string_view name) {
    return text_of([&](Sink& out) { append_escaped_struct_name(out, name); });
}

}  // namespace calvix::formula
