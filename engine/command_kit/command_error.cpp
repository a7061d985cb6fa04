// engine/command_kit/command_error.cpp — the display texts of CommandError.
#include "engine/command_kit/command_error.h"

namespace calvix::engine {

// Turns an error's kind and stored strings into the sentence shown to people: kinds whose arg is
// already a full text return it untouched, while others set arg, and detail where they carry one,
// into fixed wording, so NotAvailable with "a.b" and "no selection" reads "command `a.b` is not
// available right now: no selection".
std::string CommandError::text() const {
    switch (kind_) {
        case Kind::UnknownCommand:
            return "unknown command `" + arg_ + "`";
        case Kind::NotAvailable:
            return "command `" + arg_ + "` is not available right now: " + detail_;
        case Kind::InvalidParams:
            return "invalid parameters for `" + arg_ + "`: " + detail_;
        case Kind::NoWorkbook:
            return "no workbook open";
        case Kind::Message:
            return arg_;
        case Kind::Confirm:
            return "confirm: " + arg_ + " (run again with `overwrite: true`)";
        case Kind::Approve:
            return "approve: " + arg_ + " (run again with `approve: true`)";
        case Kind::Internal:
            return "internal error in `" + arg_ + "` (the workbook was kept as it was): " + detail_;
        case Kind::NeedsPassword:
            return "'" + arg_ + "' is password-protected. Enter its password to open it.";
        case Kind::Protected:
        case Kind::Occupied:
            return arg_;
    }
    // Reached only if kind_ holds a value outside the enumerators; without a default label, a
    // compiler can warn when a new Kind has no case.
    return arg_;
}

}  // namespace calvix::engine
