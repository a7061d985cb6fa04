// fuzz/formula_fuzz.cpp — the formula lexer and parser on arbitrary bytes, in
// both conventions and with and without the union at the top, checking that
// every accepted text prints to a fixed point: the print parses back to the
// same tree (numbers to the printer's 15 significant digits) and prints the
// same again, and that copies and comparisons of trees agree.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/general_format.h"
#include "formula/expr.h"
#include "formula/lexer.h"
#include "formula/parser.h"
#include "formula/printer.h"

namespace {

using calvix::formula::Expr;
using calvix::formula::ExprKind;
using calvix::formula::Node;

[[noreturn]] void fail(const char* what, std::string_view a, std::string_view b) {
    std::fprintf(stderr, "%s\n  first:  [%.*s]\n  second: [%.*s]\n", what,
                 static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data());
    std::abort();
}

// Same shape and payloads, numbers compared after rounding to the 15
// significant digits the printer writes.
bool same_up_to_printed_digits(Node a, Node b) {
    std::vector<std::pair<Node, Node>> pending{{a, b}};
    while (!pending.empty()) {
        auto [x, y] = pending.back();
        pending.pop_back();
        if (x.kind() != y.kind() || x.child_count() != y.child_count()) return false;
        switch (x.kind()) {
            case ExprKind::Number:
                if (calvix::round_15_significant(x.number()) !=
                    calvix::round_15_significant(y.number()))
                    return false;
                continue;
            case ExprKind::Array:
                if (x.array_rows() != y.array_rows()) return false;
                break;
            case ExprKind::Unary:
                if (x.unary_op() != y.unary_op()) return false;
                break;
            case ExprKind::Binary:
                if (x.binary_op() != y.binary_op()) return false;
                break;
            case ExprKind::Func:
                if (x.name() != y.name()) return false;
                break;
            case ExprKind::Call:
            case ExprKind::Paren:
                break;
            default:
                if (!Expr::eq(x, y)) return false;  // the other leaves
                continue;
        }
        for (std::uint32_t i = 0; i < x.child_count(); ++i)
            pending.emplace_back(x.child(i), y.child(i));
    }
    return true;
}

// Whether a tree holds a name, function or table name that the standard convention
// reads as a number (".5" is a word only where the decimal separator is a
// comma).
bool has_name_like_number(Node root) {
    std::vector<Node> pending{root};
    while (!pending.empty()) {
        const Node n = pending.back();
        pending.pop_back();
        if (n.is(ExprKind::Name) || n.is(ExprKind::Func) || n.is(ExprKind::StructRef)) {
            std::string_view word = n.is(ExprKind::StructRef) ? n.struct_ref().table : n.name();
            if (const auto bang = word.rfind('!'); bang != std::string_view::npos)
                word.remove_prefix(bang + 1);
            if (word.size() >= 2 && word[0] == '.' && word[1] >= '0' && word[1] <= '9') return true;
        }
        for (std::uint32_t i = 0; i < n.child_count(); ++i) pending.push_back(n.child(i));
    }
    return false;
}

void check_round_trip(std::string_view text, bool localized, bool union_at_top) {
    const auto first = calvix::formula::parse_formula(text, localized, union_at_top);
    if (!first) return;
    if (!Expr::eq(*first, first->clone())) fail("a copy differs from its tree", text, text);

    // The printer writes the standard convention.
    const std::string printed = calvix::formula::formula_text(*first);
    const auto second = calvix::formula::parse_formula(printed, false, union_at_top);
    if (localized && has_name_like_number(first->root())) {
        check_round_trip(printed, false, union_at_top);
        return;
    }
    if (!second)
        fail(("the print does not parse: " + second.error().message).c_str(), text, printed);
    if (!same_up_to_printed_digits(first->root(), second->root()))
        fail("the print parses to another tree", text, printed);

    const std::string reprinted = calvix::formula::formula_text(*second);
    if (reprinted != printed) fail("printing is not a fixed point", printed, reprinted);
    const auto third = calvix::formula::parse_formula(reprinted, false, union_at_top);
    if (!third || !Expr::eq(*second, *third))
        fail("the reprint parses to another tree", printed, reprinted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool localized : {false, true}) {
        const auto tokens = calvix::formula::lex_formula(text, localized);
        if (tokens && (tokens->empty() || tokens->back().kind != calvix::formula::TokenKind::Eof)) {
            fail("the tokens do not end with Eof", text, text);
        }
        for (const bool union_at_top : {false, true})
            check_round_trip(text, localized, union_at_top);
    }
    return 0;
}
