// ui/app/dispatch_rows.h — DispatchRows: the rows one command id has in the
// interface's tables (its follow-up, its interface row, the interface's own
// command), looked up once as a command enters and handed down its road.
#pragma once

#include <string_view>

namespace calvix::ui {

struct CommandFollowUp;
struct InterfaceRow;
struct UiCommandRow;

struct DispatchRows {
    const CommandFollowUp* follow_up = nullptr;
    const InterfaceRow* interface = nullptr;
    const UiCommandRow* ui = nullptr;
};

// The rows of `id`; each null where its table has none.
DispatchRows dispatch_rows(std::string_view id);

}  // namespace calvix::ui
