// ui/dialogs/start_page.h — the start page ("start"): a new workbook, the
// three sample workbooks, the recent files and Open…, each acting at once
// and closing the page. It has no OK button and no state of its own.
#pragma once

namespace calvix::ui {
struct DialogsContext;
namespace toolkit {
class Context;
}
}  // namespace calvix::ui

namespace calvix::ui::dialogs {

// The body of the start page; clears `keep_open` in the frame of a choice.
void start_page_body(const DialogsContext& host, bool& keep_open);
// Draws the start page's window when it is the open dialog; false otherwise.
bool start_page_window(const DialogsContext& host, toolkit::Context& context);

}  // namespace calvix::ui::dialogs
