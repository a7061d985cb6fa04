// formats/shared/binary_error_code.cpp — the error bytes of BIFF and XLSB.
#include "formats/shared/binary_error_code.h"

namespace calvix::xlsx {

// Maps an error byte to its ErrorKind through a switch, without state or exceptions. The codes
// have gaps, so they cannot serve as an index.
std::optional<ErrorKind> binary_error_kind(std::uint8_t code) noexcept {
    switch (code) {
        // Zero is a real error here, not a mark for "no error".
        case 0x00:
            return ErrorKind::Null;
        case 0x07:
            return ErrorKind::Div0;
        case 0x0F:
            return ErrorKind::Value;
        case 0x17:
            return ErrorKind::Ref;
        case 0x1D:
            return ErrorKind::Name;
        case 0x24:
            return ErrorKind::Num;
        case 0x2A:
            return ErrorKind::NA;
        case 0x2B:
            return ErrorKind::GettingData;
        // Unlisted bytes such as 0x01 give nullopt, which callers must check.
        default:
            return std::nullopt;
    }
}

}  // namespace calvix::xlsx
