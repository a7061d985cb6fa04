// model/limits.h — the workbook model's hard ceilings, each with its reason.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/limits.h"

namespace calvix::model {

// The most extra hashing rounds a stored protection password hash may ask
// for. A file names its own spin count, so without a ceiling one opened file
// could make a single password check run for hours; ten million rounds
// take a few seconds (SHA-256) to about ten (SHA-512).
inline constexpr std::uint32_t kMaxSpinCount = 10'000'000;

// The spin count of every password hash the program makes itself.
inline constexpr std::uint32_t kNewHashSpinCount = 100'000;
static_assert(kNewHashSpinCount <= kMaxSpinCount, "new hashes must verify");

// Macro definitions. A definition arrives from files, the clipboard and
// agents, and every field is shown in the macro editor and copied into run
// reports, so each has a ceiling well above any hand-made macro. Texts are
// counted in characters (Unicode scalar values), command ids in bytes.
inline constexpr std::uint32_t kMacroNameChars = 255;
inline constexpr std::uint32_t kMacroDescriptionChars = 4096;
inline constexpr std::uint32_t kMacroShortcutChars = 64;
// Reference texts: the output anchor, a Repeat's range, an If's cell and an
// input's default range.
inline constexpr std::uint32_t kMacroReferenceChars = 1024;
inline constexpr std::uint32_t kMacroPermissions = 256;
inline constexpr std::uint32_t kCommandIdBytes = 255;
// How much of a refused command id its message repeats.
inline constexpr std::uint32_t kCommandIdEchoChars = 64;
inline constexpr std::uint32_t kMacroInputs = 64;
inline constexpr std::uint32_t kInputNameChars = 255;
// Steps in one definition, nested ones included: the runtime, the debugger
// and the editor walk the whole tree, and the editor shows every step.
inline constexpr std::uint32_t kMacroSteps = 10'000;
// Repeat and If steps inside one another: the runtime and the editor descend
// through nested blocks, so their depth stays small and fixed.
inline constexpr std::uint32_t kMacroNesting = 4;
// A step note, a Stop message and an If value's compact JSON text.
inline constexpr std::uint32_t kStepTextChars = 4096;
// A whole definition's compact JSON text, in characters: the most a workbook
// keeps of one macro.
inline constexpr std::uint32_t kMacroJsonChars = 4'194'304;
// What a definition read from outside may hold before it is built as a
// value: compact text of n values takes at least 2n - 1 characters (each
// value a character, each container two, a comma or colon between
// neighbours), and a character at most four bytes of UTF-8, so a definition
// past either bound is past the size limit. A built value takes some twenty
// times its text, so reading stops here, not after building it whole.
inline constexpr std::uint32_t kMacroJsonValues = kMacroJsonChars / 2 + 1;
inline constexpr std::uint64_t kMacroJsonTextBytes = std::uint64_t{4} * kMacroJsonChars;
// How deep a definition's JSON value nests (the definition's own object
// counting as 1): the JSON workbook file holds each definition two levels
// down (its object, the "macros" list), and its reader stops at the JSON
// limit, so a deeper macro would leave the saved file unreadable.
inline constexpr std::uint32_t kMacroJsonDepth = kMaxJsonDepth - 3;

// A hidden defined name's formula, in bytes. Hidden names carry data kept
// inside the workbook (the engine's store of chunks and slots, which reads
// back no joined text longer than this: engine/limits.h ties the two), and
// formulas of other programs stop at a few kilobytes; a longer one is damage
// or a bomb, whose text a reader would otherwise hold several times over.
inline constexpr std::size_t kMaxHiddenNameFormulaBytes = 29'360'128;
// What one workbook holds of hidden names' formulas and of macro
// definitions' texts together, in bytes (64 MiB): each keeps to its own bound
// above, yet a reader builds a text at several times its size (a macro at
// some twenty), so a file of many texts each just under its bound would take
// gigabytes to open and save. Texts past the sum are left out, in the order
// the file holds them, with a note.
inline constexpr std::size_t kMaxKeptTextsBytes = std::size_t{64} << 20;
static_assert(kMaxKeptTextsBytes >= kMaxHiddenNameFormulaBytes,
              "the longest hidden name opens on its own");
static_assert(kMaxKeptTextsBytes >= kMacroJsonTextBytes, "the longest macro opens on its own");

// ---- Sheets ----

// A sheet's name is at most 31 characters, the most the file formats store.
inline constexpr std::size_t kMaxSheetNameChars = 31;

}  // namespace calvix::model
