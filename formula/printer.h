// formula/printer.h — the formula printer: an Expr tree back to canonical
// formula text (A1 notation, standard separators, no leading "=").
//
// The printer is the one source of stored formula text: a formula is kept as
// the printed text of its parsed tree, and formulas whose references were
// rewritten are stored as the print of the new tree. It adds nothing that the
// tree does not hold: no parentheses (grouping comes from Expr::Paren nodes
// and the tree's shape) and no spaces besides the intersection operator. For
// every text the parser accepts, printing the tree and parsing the print gives
// the same tree and the same print; the few places where a literal rendering
// would read back differently (an `@` or `#` the lexer would glue to its
// neighbour, a trim operator the lexer would split) are written in their
// equivalent function form (SINGLE, ANCHORARRAY, _TRO_…) instead.
//
// Printing never fails and never recurses: the tree is walked with an explicit
// stack, so a chain of thousands of operators prints on a small thread stack.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/expr.h"

namespace calvix::formula {

// Appends the text of `tree` (or of the subtree under `node`) to `out`.
void write_formula(std::string& out, const Expr& tree);
void write_formula(std::string& out, Node node);

// A new text holding `write_formula` of the tree.
std::string formula_text(const Expr& tree);
std::string formula_text(Node node);

// The texts of several subtrees of one tree, each exactly as write_formula
// prints it, for a caller that prints a node and then nodes that hold it (the
// steps of Evaluate Formula, innermost first). A subtree printed before is
// copied instead of walked again wherever its text cannot depend on what
// stands around it, so a chain of n operators printed step by step costs
// about n walks of one node each rather than n²/2. The nodes must outlive the
// object.
class SubtreeTexts {
  public:
    // The text of `node`, remembered for the nodes printed after it.
    std::string text(Node node);
    // The text remembered for the node `id`; empty when none is (a node
    // printed is never empty).
    std::string_view remembered(NodeId id) const noexcept;

  private:
    bool stands_alone(Node node);

    // Where a remembered text lies in `texts_`.
    struct Place {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    // Each step's text holds the texts of the steps inside it: they are kept
    // one after the other in one string, found by node id, and each text is
    // printed into one buffer kept from step to step, so a step costs one
    // allocation, that of the text it hands out.
    std::string texts_;
    std::vector<Place> places_;
    std::string scratch_;
    std::vector<Node> stack_;
};

// The same text, but function names are written exactly as the tree holds
// them, without the extra prefix that protects a stored name beginning with
// "_xlfn." or "_xlws." from the reader: the file form, whose names carry
// those prefixes on purpose.
std::string formula_text_names_as_held(const Expr& tree);

// The sheet part of a reference with its "!": empty for SheetTarget::Current;
// `quote_sheet_name(name)!` for Named; `first:last!` for Span, wrapped in one
// pair of apostrophes (inner apostrophes doubled) when either name needs
// quotes ('Jan 1:Mar'!).
std::string write_sheet_prefix(const SheetTarget& sheet);
// The same for the sheet part of an Expr::Ref node.
std::string write_sheet_prefix(Node ref);

// The text of a structured reference: the table name, then the bracket part.
// `this_row_shorthand` writes this-row references as `[@Col]` / `[@]` (the
// formula text); off, they take the long `[#This Row]` form (files).
std::string write_struct_ref(const StructRef& ref, bool this_row_shorthand);
std::string write_struct_ref(const StructRefView& ref, bool this_row_shorthand);

// A column name with the structured-reference escapes put in: ' doubled, then
// [ ] and # each preceded by an apostrophe.
std::string escape_struct_name(std::string_view name);

}  // namespace calvix::formula
