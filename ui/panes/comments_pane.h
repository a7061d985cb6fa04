// ui/panes/comments_pane.h — the Comments pane's body: one card per comment
// of the active sheet in row then column order, with its cell link, author,
// text, replies and the reply row; pending replies kept per document, sheet
// and cell.
#pragma once

#include <cstdint>
#include <string_view>

#include "ui/toolkit/memory.h"

namespace calvix::ui {
struct PaneContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::panes {

// The toolkit memory id of the reply typed for one comment: a reply typed
// for Sheet1!B5 must never be sent to another sheet's or workbook's B5.
toolkit::Id pending_reply_id(std::uint64_t document, std::string_view sheet,
                             std::string_view cell) noexcept;

void comments_pane_body(const PaneContext& pane, toolkit::Context& context);

}  // namespace calvix::ui::panes
