// core/function_names.h — the English–Spanish dictionary of function names and
// boolean words used where the interface shows and takes formulas in Spanish.
//
// Stored formulas, files and commands always use the English names; only the
// fifteen pairs of the dictionary are translated, every other name stays
// English both ways. The results are views: of the dictionary (static) or of
// the `name` passed in, so they must not outlive that argument.
#pragma once

#include <optional>
#include <string_view>

namespace calvix {

// With `spanish` true and `name` equal, ASCII letter case ignored, to an
// English name of the dictionary: its Spanish name as spelled there ("sum" →
// "SUMA", "countif" → "CONTAR.SI"). Otherwise `name` itself.
std::string_view to_local_function_name(bool spanish, std::string_view name) noexcept;

// With `spanish` true and `name` equal, ASCII letter case ignored, to a
// Spanish name of the dictionary: its English name ("buscarv" → "VLOOKUP",
// "Verdadero" → "TRUE"). Otherwise `name` itself.
std::string_view to_english_function_name(bool spanish, std::string_view name) noexcept;

// The Spanish boolean words: true for VERDADERO, false for FALSO, the whole
// word compared ignoring ASCII letter case; none for any other word.
std::optional<bool> local_bool_word(std::string_view word) noexcept;

}  // namespace calvix
