// model/protection/edit_range.h — EditRange: cells that stay editable while their sheet
// is protected, optionally behind a password of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/cell_ref.h"
#include "model/protection/password_hash.h"

namespace calvix::model {

struct EditRange {
    std::string title;
    std::vector<RangeRef> ranges;
    std::optional<PasswordHash> password;            // none: no password
    std::optional<std::string> security_descriptor;  // as read from a file

    friend bool operator==(const EditRange&, const EditRange&) = default;
};

}  // namespace calvix::model
