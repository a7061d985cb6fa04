// ui/panes/error_check_label.h — the label of an entry of the error-check
// list: the cell's A1 text and its sheet-qualified reference.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace calvix::model {
struct Workbook;
}

namespace calvix::ui {

struct ErrorCheckEntry {
    std::uint64_t sheet = 0;
    std::uint32_t row = 0;  // 0-based
    std::uint32_t col = 0;  // 0-based
};

struct ErrorCheckLabel {
    std::string a1;
    std::uint64_t sheet = 0;
    std::string reference;
};

// None when the entry's sheet is gone; "B7" and "'It''s'!B7" for row 6,
// column 1 of sheet "It's" (no dollar signs).
std::optional<ErrorCheckLabel> error_check_label(const model::Workbook& workbook,
                                                 const ErrorCheckEntry& entry);

}  // namespace calvix::ui
