// Signature arguments and the filter search.
#include "ui/formula_bar/grid_routines.h"

#include <gtest/gtest.h>

namespace calvix::ui {
namespace {

using Names = std::vector<std::string>;

TEST(SignatureArguments, SplitTrimAndUnbracket) {
    struct Case {
        std::string_view text;
        char separator;
        Names expected;
    };
    // Pieces are trimmed and lose their brackets, even a doubled closing one, and empty pieces are
    // dropped, so "a,,b" gives two names and an empty text none.
    for (const Case& c :
         {Case{"number1, [number2], ...", ',', {"number1", "number2", "..."}},
          Case{"[a]]", ',', {"a"}}, Case{"a,,b", ',', {"a", "b"}},
          Case{"número1; [número2]", ';', {"número1", "número2"}}, Case{"", ',', {}}}) {
        EXPECT_EQ(signature_arguments(c.text, c.separator), c.expected) << c.text;
    }
}

TEST(FilterSearchStates, TickedEntriesFollowTheSearch) {
    const std::vector<FilterEntry> entries = {
        {"Apple", true}, {"APRICOT", true}, {"pear", false}, {"Ápex", true}};
    EXPECT_EQ(filter_search_states(entries, ""), entries);
    const std::vector<FilterEntry> ap = {
        {"Apple", true}, {"APRICOT", true}, {"pear", false}, {"Ápex", false}};
    // Case is ignored but accents count: "ap" keeps "APRICOT" ticked and unticks "Ápex".
    EXPECT_EQ(filter_search_states(entries, "ap"), ap);
    // An unticked entry stays unticked even when it matches.
    EXPECT_FALSE(filter_search_states(entries, "pe")[2].second);
    // Case folding reaches accented letters too, so a lowercase "áp" finds "Ápex", which was
    // ticked to begin with and stays so.
    EXPECT_TRUE(filter_search_states(entries, "áp")[3].second);
}

}  // namespace
}  // namespace calvix::ui
