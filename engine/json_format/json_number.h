// engine/json_format/json_number.h — the text of numbers in the JSON
// workbook file.
//
// Floats are written in their shortest round-trip digits, in plain notation
// with at least one digit after the point inside a middle band of magnitudes
// ("100.0", "0.001") and in exponent notation outside it ("1e+16",
// "1.5e-7"). Zero is "0.0"; a number that is not finite is "null".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace calvix::engine {

// The most bytes the text of one number takes.
inline constexpr std::size_t kJsonNumberRoom = 32;

// Writes the text at `out` (with room for kJsonNumberRoom bytes) and gives
// its end.
char* write_json_f64(char* out, double value) noexcept;
char* write_json_f32(char* out, float value) noexcept;

void append_json_f64(std::string& out, double value);
void append_json_f32(std::string& out, float value);
void append_json_u64(std::string& out, std::uint64_t value);
void append_json_i64(std::string& out, std::int64_t value);

}  // namespace calvix::engine
