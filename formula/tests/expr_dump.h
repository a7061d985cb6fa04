// formula/tests/expr_dump.h — a compact, unambiguous S-expression text of a
// tree, so that parser and builder tests can state expected shapes in one
// line. Recursive: only for the small trees of tests.
#pragma once

#include <charconv>
#include <string>

#include "core/cell_ref.h"
#include "formula/expr.h"
#include "formula/structured_ref.h"

namespace calvix::formula::testing {

// Writes a tree as one line of text by recursion: dump starts an empty string, dump_node appends
// the text of a node and calls itself for the children, and dump_cell writes the corners of
// references. They share that one string and only append to it, so the order of calls is the order
// of the text. Rows and columns are zero-based in the tree and written in A1 form: row 2, column 1
// with only the row absolute becomes B$3.
inline void dump_cell(std::string& out, const CellAddr& a) {
    if (a.col_abs) out += '$';
    out += column_letters(a.col);
    if (a.row_abs) out += '$';
    out += std::to_string(a.row + 1);
}

inline void dump_node(std::string& out, Node n) {
    switch (n.kind()) {
        case ExprKind::Number: {
            char buf[40];
            // Without a precision argument, to_chars gives the shortest digits that read back as
            // the same double, so two different numbers never dump alike. That takes at most 24
            // characters, which is why the result code is not looked at; the buffer gets no
            // terminator, hence the append up to r.ptr.
            auto r = std::to_chars(buf, buf + sizeof buf, n.number());
            out.append(buf, r.ptr);
            return;
        }
        case ExprKind::Text:
            out += '"';
            out += n.text();
            out += '"';
            return;
        case ExprKind::Bool:
            out += n.boolean() ? "TRUE" : "FALSE";
            return;
        case ExprKind::Error:
            out += error_literal(n.error());
            return;
        case ExprKind::Array:
            out += '{';
            for (std::uint32_t r = 0; r < n.array_rows(); ++r) {
                if (r) out += ';';
                for (std::uint32_t c = 0; c < n.array_cols(); ++c) {
                    if (c) out += ',';
                    dump_node(out, n.element(r, c));
                }
            }
            out += '}';
            return;
        case ExprKind::Ref: {
            out += "ref(";
            // A single sheet gives <Data>! and a span gives <Jan><Mar>!; for another sheet kind no
            // prefix is written. The angle brackets show where a name ends even if it holds blanks
            // or "!".
            if (n.sheet_kind() == SheetTarget::Named) {
                out += '<';
                out += n.sheet_name();
                out += ">!";
            } else if (n.sheet_kind() == SheetTarget::Span) {
                out += '<';
                out += n.sheet_name();
                out += "><";
                out += n.sheet_last();
                out += ">!";
            }
            const RefArea a = n.area();
            switch (a.kind) {
                case RefArea::Cell:
                    dump_cell(out, a.start);
                    break;
                case RefArea::Area:
                    // The corners go out as stored, not sorted, so D9:B3 stays in that order.
                    dump_cell(out, a.start);
                    out += ':';
                    dump_cell(out, a.end);
                    break;
                case RefArea::Rows:
                    out += "rows ";
                    out += a.first_abs ? "$" : "";
                    out += std::to_string(a.first + 1) + ":";
                    out += a.last_abs ? "$" : "";
                    out += std::to_string(a.last + 1);
                    break;
                case RefArea::Cols:
                    out += "cols ";
                    out += a.first_abs ? "$" : "";
                    out += column_letters(a.first) + ":";
                    out += a.last_abs ? "$" : "";
                    out += column_letters(a.last);
                    break;
            }
            out += ')';
            return;
        }
        case ExprKind::Name:
            out += "name(";
            out += n.name();
            out += ')';
            return;
        case ExprKind::StructRef: {
            const StructRefView s = n.struct_ref();
            out += "struct(";
            // The bars are written even when a part is absent, which keeps the fields in place:
            // [@] without a table gives struct(|#This Row||).
            out += s.table;
            out += '|';
            for (std::size_t i = 0; i < s.specials.size(); ++i) {
                if (i) out += ',';
                out += struct_special_text(s.specials[i]);
            }
            out += '|';
            // Tested for presence, not for content: a column with an empty name writes <>, an
            // absent one writes nothing.
            if (s.first_col) out += "<" + std::string(*s.first_col) + ">";
            out += '|';
            if (s.last_col) out += "<" + std::string(*s.last_col) + ">";
            out += ')';
            return;
        }
        case ExprKind::Unary: {
            // Indexed by the numeric code of UnaryOp, so the order must follow the enum: code 3 is
            // neg, code 7 is spill. A new operator needs its entry here, or the lookup reads past
            // the end.
            static constexpr const char* kOps[] = {
                "trim.leading", "trim.trailing", "trim.all", "neg", "plus", "pct", "@", "spill"};
            out += '(';
            out += kOps[static_cast<int>(n.unary_op())];
            out += ' ';
            dump_node(out, n.operand());
            out += ')';
            return;
        }
        case ExprKind::Binary: {
            out += '(';
            const BinaryOp op = n.binary_op();
            out +=
                op == BinaryOp::Intersect ? std::string("isect") : std::string(binary_op_text(op));
            out += ' ';
            dump_node(out, n.left());
            out += ' ';
            dump_node(out, n.right());
            out += ')';
            return;
        }
        case ExprKind::Func:
        case ExprKind::Call:
            out += '(';
            // Both kinds share the layout "(head: arg arg)". A function's head is its name, a
            // call's head is the dump of its callee, as in (call (paren name(f)): 1); without
            // arguments the colon is followed directly by ")".
            if (n.is(ExprKind::Func)) {
                out += n.name();
            } else {
                out += "call ";
                dump_node(out, n.callee());
            }
            out += ':';
            for (std::uint32_t i = 0; i < n.arg_count(); ++i) {
                out += ' ';
                dump_node(out, n.arg(i));
            }
            out += ')';
            return;
        case ExprKind::Missing:
            out += '_';
            return;
        case ExprKind::Paren:
            out += "(paren ";
            dump_node(out, n.inner());
            out += ')';
            return;
    }
}

inline std::string dump(Node n) {
    std::string out;
    dump_node(out, n);
    return out;
}

inline std::string dump(const Expr& e) {
    return dump(e.root());
}

}  // namespace calvix::formula::testing
