// engine/command_families/spelling_commands.cpp — the records of the spelling family: spelling,
// dictionary, changes and thesaurus (4), in registry order.
#include "engine/command_families/command_families.h"
#include "engine/command_families/spelling/spelling_handlers.h"

namespace calvix::engine {

namespace {

// Designated initialisers must follow the declaration order of CommandRow, which is why shortcut
// stands before id; a field left out takes its default, as menu does in the two rows without one.
// Each run entry is a plain function, so the handlers share one signature.
constexpr CommandRow kSpellingCommandRows[] = {
    {.shortcut = "F7",
     .id = "review.spelling",
     .label = "Spelling",
     .menu = {"Review", "Proofing"},
     .params = "{range?, sheet?} → misspelled words with cells and suggestions",
     .flags = RowFlags::Query,
     .run = check_spelling},
    {.id = "review.addToDictionary",
     .label = "Add to Dictionary",
     .params = "{word}",
     .flags = RowFlags::RecordOnly,
     .run = add_to_dictionary},
    {.id = "review.changeSpelling",
     .label = "Change",
     .params = "{cell, word, to, all?: bool}",
     .run = change_spelling},
    {.id = "review.thesaurus",
     .label = "Thesaurus",
     .menu = {"Review", "Proofing"},
     .params = "{word} → related words (words sharing the stem in the dictionary)",
     .flags = RowFlags::Query,
     .run = thesaurus},
};

}  // namespace

// The span points into the constant table above, which lives as long as the program, so callers
// may keep it.
std::span<const CommandRow> spelling_commands() {
    return kSpellingCommandRows;
}

}  // namespace calvix::engine
