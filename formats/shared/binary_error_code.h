// formats/shared/binary_error_code.h — the one-byte error codes of the binary formats.
//
// Legacy workbooks (BIFF records and formula tokens) and XLSB records give a
// cell's or a constant's error by the same byte; both readers decode it here.
#pragma once

#include <cstdint>
#include <optional>

#include "core/value.h"

namespace calvix::xlsx {

// The error the byte `code` stands for; none for a byte no error has.
std::optional<ErrorKind> binary_error_kind(std::uint8_t code) noexcept;

}  // namespace calvix::xlsx
