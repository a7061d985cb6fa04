// formula/text_parts.cpp — the pieces of a tree's text that come from its own
// strings, one node at a time.
#include "formula/text_parts.h"

#include "formula/printer.h"
#include "formula/walk.h"

namespace calvix::formula {

bool any_text_part(const Expr& tree, FunctionRef<bool(std::string_view)> pred) {
    return block_has_node(tree, [&](Node node) {
        switch (node.kind()) {
            case ExprKind::Ref:
                return node.sheet_kind() != SheetTarget::Current && pred(write_sheet_prefix(node));
            case ExprKind::Name:
            case ExprKind::Func:
                return pred(node.name());
            case ExprKind::Text:
                return pred(node.text());
            case ExprKind::StructRef:
                return pred(write_struct_ref(node.struct_ref(), true));
            default:
                return false;
        }
    });
}

}  // namespace calvix::formula
