// engine/cmd/spelling_commands.cpp — the records of the spelling family: spelling, dictionary,
// changes and thesaurus (4), in registry order.
#include "engine/cmd/command_families.h"

namespace calvix::engine {

namespace {

// Declares the spelling commands as constant rows, from which spelling_commands() builds the
// definitions. Fields are filled by position, so {} holds the place of a missing shortcut or menu.
// Only review.changeSpelling is flagged RecordUndo.
constexpr CommandRow kRows[] = {
    {"F7",
     "review.spelling",
     "Spelling",
     {"Review", "Proofing"},
     "{range?, sheet?} → misspelled words with cells and suggestions",
     RowCheck::Workbook,
     RowFlags::Query},
    {{},
     "review.addToDictionary",
     "Add to Dictionary",
     {},
     "{word}",
     RowCheck::Workbook,
     RowFlags::RecordOnly},
    {{},
     "review.changeSpelling",
     "Change",
     {},
     "{cell, word, to, all?: bool}",
     RowCheck::Workbook,
     RowFlags::RecordUndo},
    {{},
     "review.thesaurus",
     "Thesaurus",
     {"Review", "Proofing"},
     "{word} → related words (words sharing the stem in the dictionary)",
     RowCheck::Workbook,
     RowFlags::Query},
};

}  // namespace

// Passes the rows alone, with no handler table beside them as inspect_commands() has, and returns
// a vector the caller owns.
std::vector<CommandDef> spelling_commands() {
    return later_commands(kRows);
}

}  // namespace calvix::engine
