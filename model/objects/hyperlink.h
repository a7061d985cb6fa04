// model/objects/hyperlink.h — Hyperlink: the link of one cell; the sheet keeps them in
// a map from (row, column).
#pragma once

#include <optional>
#include <string>

namespace calvix::model {

struct Hyperlink {
    // A web address, a "mailto:" address, a file name or a place in the
    // workbook such as "Sheet2!A1".
    std::string target;
    std::optional<std::string> tooltip;  // the screen tip
    bool external = false;               // the target lies outside the workbook

    friend bool operator==(const Hyperlink&, const Hyperlink&) = default;
};

}  // namespace calvix::model
