// Finding and naming macros: equality, automatic names, unique names with
// their length cap, new-name checks and free shortcut letters.
#include "engine/macros/macro_names.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "model/workbook.h"

namespace calvix::engine {
namespace {

// `kept` takes raw JSON entries of newer-format macros. They aren't checked here, so a test can
// pass one without a name.
model::Workbook book_with(std::initializer_list<const char*> names,
                          std::vector<nlohmann::json> kept = {}) {
    model::Workbook book;
    std::vector<model::Macro> macros;
    for (const char* name : names) macros.push_back(model::Macro::named(name));
    book.macros.set(std::move(macros));
    std::vector<JsonValue> kept_values;
    for (auto& value : kept) kept_values.emplace_back(std::move(value));
    book.kept_macros.set(std::move(kept_values));
    return book;
}

TEST(MacroNames, LookupTrimsAndFoldsOnlyAsciiCase) {
    const model::Workbook book = book_with({"Report", "\u00C4rger"});
    EXPECT_EQ(macro_index_by_name(book, "  report "), 0u);
    EXPECT_EQ(macro_index_by_name(book, "\u00C4RGER"), 1u);
    EXPECT_EQ(macro_index_by_name(book, "\u00E4rger"), std::nullopt);
}

// Taken names are compared without case: "macro2" blocks Macro2, and a kept "MACRO1" blocks Macro1
// although no readable macro has that name.
TEST(MacroNames, NextNameSkipsMacrosAndKeptMacros) {
    EXPECT_EQ(next_macro_name(book_with({"Macro1", "macro2"})), "Macro3");
    EXPECT_EQ(next_macro_name(book_with({}, {{{"name", "MACRO1"}, {"v", 2}}})), "Macro2");
    EXPECT_EQ(next_macro_name(book_with({})), "Macro1");
}

// The two clash messages quote different texts: for a macro the wanted name as typed, trimmed
// ("REPORT"), for a kept one its stored name, trimmed ("Future" for the wanted "future"). The kept
// entry without a name must not upset any of the checks.
TEST(MacroNames, NewNameChecks) {
    const model::Workbook book =
        book_with({"Report"}, {{{"name", " Future "}, {"v", 2}}, {{"v", 3}}});
    const struct {
        std::string wanted;
        std::string outcome;
    } cases[] = {
        {"  Fresh ", "Fresh"},
        {" REPORT ", "!A macro called \u201CREPORT\u201D already exists. Choose another name."},
        {"future",
         "!A macro called \u201CFuture\u201D is kept from a newer version of Tessary. Choose "
         "another name."},
        {"   ", "!A macro needs a name."},
        {"a\nb", "!A macro name can't hold line breaks or other control characters."},
        {std::string(256, 'n'), "!A macro name can be at most 255 characters long."},
    };
    for (const auto& c : cases) {
        auto got = validate_new_macro_name(book, c.wanted);
        // The "!" in front of an error lets one column of the table hold both accepted names and
        // refusals.
        EXPECT_EQ(got ? *got : "!" + got.error(), c.outcome) << c.wanted;
    }
}

// Names enter the set through take, so the test takes each result before asking for the next one.
// The answer keeps the case of the wanted text: "n" gives "n (2)", then "N" gives "N (3)".
TEST(MacroNames, UniquifierCountsOnAndCapsLength) {
    NameUniquifier names;
    EXPECT_EQ(names.make_unique(""), "Macro");
    names.take("N");
    EXPECT_EQ(names.make_unique("n"), "n (2)");
    names.take("n (2)");
    EXPECT_EQ(names.make_unique("N"), "N (3)");

    const std::string long_base(250, 'x');
    std::string base = long_base + "  yyy";  // 255 characters, a blank at the cut
    names.take(base);
    // The suffix " (2)" needs 4 of the 255 characters, which leaves 251: the 250 x and one blank.
    // Without the trim, two blanks would stand before the bracket.
    const std::string unique = names.make_unique(base);
    EXPECT_EQ(unique, long_base + " (2)");  // cut to 251, trimmed
    names.take(unique);
    EXPECT_EQ(names.make_unique(base), long_base + " (3)");
}

// Kept macros block a name just as readable ones do, and the entry without a name blocks nothing.
TEST(MacroNames, UniqueNameAgainstWorkbook) {
    const model::Workbook book = book_with({"Report"}, {{{"name", "Kept"}, {"v", 2}}, {{"v", 2}}});
    EXPECT_EQ(unique_macro_name(book, "report"), "report (2)");
    EXPECT_EQ(unique_macro_name(book, "KEPT"), "KEPT (2)");
    EXPECT_EQ(unique_macro_name(book, "Other"), "Other");
}

TEST(MacroNames, ShortcutLetters) {
    model::Workbook book = book_with({"Mine", "Theirs", "Odd"});
    // The reference stays valid for the whole test, and the lambda below captures `book` by
    // reference, so the later erase is seen by its next call.
    auto& macros = book.macros.write();
    macros[0].shortcut = "Ctrl+Shift+M";
    macros[1].shortcut = "m";
    macros[2].shortcut = "Ctrl+Shift+QQ";  // gives no letter: never clashes
    // An empty string means that the letter is free.
    auto problem = [&](std::string_view name, char letter) {
        auto free = check_shortcut_free(book, name, letter);
        return free ? std::string() : free.error();
    };
    EXPECT_EQ(problem("Other", 'S'), "Ctrl+Shift+S is Save As. Choose another letter.");
    EXPECT_EQ(problem("Other", 'z'), "Ctrl+Shift+Z is Redo. Choose another letter.");
    // A macro never clashes with itself, so "Mine" is told about "Theirs"; a new macro is told
    // about the first holder in list order, which is "Mine".
    EXPECT_EQ(problem("Mine", 'M'),
              "Ctrl+Shift+M already runs macro \u201CTheirs\u201D. Choose another letter.");
    EXPECT_EQ(problem("New", 'm'),
              "Ctrl+Shift+M already runs macro \u201CMine\u201D. Choose another letter.");
    EXPECT_EQ(problem("New", 'Q'), "");
    macros.erase(macros.begin() + 1);
    EXPECT_EQ(problem(" mine ", 'M'), "");  // its own letter
}

}  // namespace
}  // namespace calvix::engine
