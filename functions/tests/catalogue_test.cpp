// functions/tests/catalogue_test.cpp — the catalogue: finding names, the
// single-cell groups, category texts and the checks run when it is built.
#include "functions/catalogue.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "functions/tests/single_cell_groups.h"

namespace calvix::functions {
namespace {

// Checks name lookup, table validation and the texts attached to functions from two sides. Small
// tables built with from_entries have rows and positions that a test controls, while
// function_catalogue_init() gives the one catalogue that the process shares. Lookups are judged by
// which row came back, not by its contents: find returns a pointer into the catalogue's own rows,
// so subtracting entries().data() gives a position. A catalogue therefore has to stay alive while
// its results are compared. No test here calls nothing(); it only gives rows a non-null
// implementation.
Value nothing(std::span<const FunctionArg>, EvalContext&) {
    return Value();
}

// The defaults form a row that catalogue_problems accepts as long as the name is valid, so a test
// can spoil one field and expect exactly one message. The name comes in as a view, so callers keep
// its text alive for as long as the row may refer to it.
FunctionEntry entry(std::string_view name, std::uint32_t min_args = 0, std::uint32_t max_args = 1) {
    FunctionEntry s;
    s.name = name;
    s.arg_kinds = {ArgKind::Scalar};
    s.signature = "X()";
    s.min_args = min_args;
    s.max_args = max_args;
    s.implementation = nothing;
    return s;
}

// The order matters, because other tests expect these positions: SUM is 0, NETWORKDAYS.INTL is 2,
// T is 5. SORT stands at both 1 and 4 on purpose, to show which of two equal names a lookup
// reaches.
FunctionCatalogue small_catalogue() {
    return FunctionCatalogue::from_entries({entry("SUM"), entry("SORT"), entry("NETWORKDAYS.INTL"),
                                            entry("LOG10"), entry("SORT"), entry("T")});
}

TEST(FunctionCatalogue, FindsNamesAsFormulasWriteThem) {
    const FunctionCatalogue c = small_catalogue();
    struct Case {
        std::string_view written;
        int position;  // -1: not found
    };
    // Prefixes may repeat, come in either order and in any letter case, but the dot belongs to
    // them, so `_xlfnSORT` is an unknown name. In `_xlfn. SORT` the outer trim finds nothing to
    // remove, and taking off the prefix leaves ` SORT` with its space, which matches no row. A
    // prefix with nothing after it is a miss as well.
    const Case cases[] = {
        {"SUM", 0},
        {"sum", 0},
        {"networkdays.intl", 2},
        {"NetworkDays.Intl", 2},
        {"  log10\t", 3},
        {"\xC2\xA0"
         "SORT\xE2\x80\x83",
         1},  // no-break space and em space around the name
        {"_xlfn.SORT", 1},
        {"_xlfn._xlws.sort", 1},
        {"_XLWS._XLFN.sort", 1},
        {"_Xlfn._xLws._xlfn.Sort", 1},
        {"_xlfn.", -1},
        {"_xlfn._xlws.", -1},
        {"_xlfnSORT", -1},
        {"_xlfn. SORT", -1},  // prefixes are removed after trimming, not before
        {"SOR", -1},
        {"SORTS", -1},
        {"", -1},
        {"   ", -1},
        {"t", 5},
        {"S\xC3\x9CM", -1},  // only ASCII letters fold
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.written));
        const FunctionEntry* found = c.find(k.written);
        if (k.position < 0) {
            EXPECT_EQ(found, nullptr);
        } else {
            // Stops the test on a miss, since the subtraction below is only defined for a pointer
            // into the same array of rows.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found - c.entries().data(), k.position);
        }
    }
}

TEST(FunctionCatalogue, FirstRecordOfANameKeepsIt) {
    const FunctionCatalogue c = small_catalogue();
    // Both SORT rows stay in the table: a repeated name is not dropped and does not shift later
    // positions.
    EXPECT_EQ(c.size(), 6u);
    // The two SORT rows hold the same values, so only the address can tell row 1 from row 4.
    EXPECT_EQ(c.find("SORT"), &c.entries()[1]);
}

TEST(FunctionCatalogue, IndexHoldsManyNames) {
    // Enough names to make the index grow several times.
    std::vector<std::string> names;
    // All names are finished before the first row is made. Growing this vector later could move
    // the strings and leave dangling any view taken of them.
    for (int i = 0; i < 2000; ++i) names.push_back("F" + std::to_string(i));
    std::vector<FunctionEntry> entries;
    for (const std::string& n : names) entries.push_back(entry(n));
    const FunctionCatalogue c = FunctionCatalogue::from_entries(std::move(entries));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const FunctionEntry* found = c.find(names[i]);
        ASSERT_NE(found, nullptr) << names[i];
        EXPECT_EQ(static_cast<std::size_t>(found - c.entries().data()), i);
    }
    // The first name past the end, F2000, differs from the stored F200 only by one more digit, so
    // a miss in a well-filled index has to end without settling for a near match.
    EXPECT_EQ(c.find("F2000"), nullptr);
}

TEST(FunctionCatalogue, NamesOfEveryLengthFoldAndDiffer) {
    // Lengths 1 to 40 cover partial and whole words of the index and the
    // bytes beyond its first 32.
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.0123456789QRSTU";
    std::vector<std::string> names;
    // Each name is the beginning of the next, so a lookup that ignored the length would return the
    // wrong row. The source string has 42 characters, enough for substr to give the full 40. Names
    // of 33 to 40 characters agree in their first 32 and are told apart only by what follows.
    for (std::size_t n = 1; n <= 40; ++n) names.push_back(letters.substr(0, n));
    std::vector<FunctionEntry> entries;
    for (const std::string& n : names) entries.push_back(entry(n));
    const FunctionCatalogue c = FunctionCatalogue::from_entries(std::move(entries));
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string lower = names[i];
        // The inner cast is needed because std::tolower is undefined for negative values other
        // than EOF, which a plain char can hold. Dots and digits pass through unchanged.
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        SCOPED_TRACE(lower);
        ASSERT_NE(c.find(lower), nullptr);
        EXPECT_EQ(c.find(lower)->name, names[i]);
        // Changes the first, middle and last character in turn. For length 40 these are 0, 20 and
        // 39, so the last change lies beyond the first 32 bytes; for length 1 all three are
        // position 0. No stored name contains `@`, so each changed name must miss.
        for (std::size_t at : {std::size_t{0}, lower.size() / 2, lower.size() - 1}) {
            std::string changed = lower;
            changed[at] = '@';
            EXPECT_EQ(c.find(changed), nullptr);
        }
        EXPECT_EQ(c.find(lower + "@"), nullptr);
    }
}

TEST(FunctionCatalogue, ProblemsOfTheTables) {
    struct Case {
        const char* what;
        std::vector<FunctionEntry> entries;
        std::vector<std::string> expected;
    };
    // These two rows each lose one required field after entry() has filled them, so the other
    // checks stay silent and the single expected message is the whole result.
    FunctionEntry no_kinds = entry("NOKINDS");
    no_kinds.arg_kinds.clear();
    FunctionEntry no_impl = entry("NOIMPL");
    no_impl.implementation = nullptr;
    // The lists are compared whole, so an extra message fails as surely as a lacking one, and
    // messages follow row order. Positions count from 0: in A, B, A the repeat is reported at 2
    // and refers back to 0. The row with minimum 256 has an unlimited maximum, so it passes the
    // minimum-against-maximum check and only the limit of 255 reports it.
    const Case cases[] = {
        {"a sound table", {entry("A"), entry("B.C2", 2, kUnlimitedArgs), entry("NOW", 0, 0)}, {}},
        {"a name given twice",
         {entry("A"), entry("B"), entry("A")},
         {"function `A` at position 2 repeats the name of position 0."}},
        {"names outside upper-case letters, digits and dots",
         {entry("sum"), entry(""), entry("A_B")},
         {"function `sum` at position 0 is not named in upper-case letters, digits and dots.",
          "function `` at position 1 is not named in upper-case letters, digits and dots.",
          "function `A_B` at position 2 is not named in upper-case letters, digits and dots."}},
        {"no argument kinds",
         {no_kinds},
         {"function `NOKINDS` at position 0 has no argument kinds."}},
        {"no implementation",
         {no_impl},
         {"function `NOIMPL` at position 0 has no implementation."}},
        {"minimum above maximum",
         {entry("X", 3, 2)},
         {"function `X` at position 0 takes at least 3 arguments but at most 2."}},
        {"minimum above the call limit",
         {entry("X", 256, kUnlimitedArgs)},
         {"function `X` at position 0 needs 256 arguments, more than a call can have (255)."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(catalogue_problems(c.entries), c.expected);
    }
}

// The tables of the families as they are in the library now.
TEST(FunctionCatalogue, BuiltCatalogueIsSound) {
    const FunctionCatalogue& c = function_catalogue_init();
    EXPECT_EQ(catalogue_problems(c.entries()), std::vector<std::string>{});
    std::set<std::string_view> names;
    for (const FunctionEntry& e : c.entries()) {
        SCOPED_TRACE(std::string(e.name));
        EXPECT_TRUE(names.insert(e.name).second);
        // The flags stored in a row must equal those looked up by its name, so a change to the
        // groups has to reach the built rows too.
        EXPECT_EQ(e.single_cell_flags, single_cell_flags_for(e.name));
        EXPECT_FALSE(e.signature.empty());
        EXPECT_FALSE(e.description.empty());
        // Comparing addresses also depends on unique names: a second row with the same name would
        // find the first one and fail here.
        EXPECT_EQ(c.find(e.name), &e);
        EXPECT_EQ(find_function(e.name), &e);
    }
    EXPECT_EQ(find_function("NO.SUCH.FUNCTION"), nullptr);
}

TEST(FunctionCatalogue, ConcurrentFirstUsersShareOneBuild) {
    // The vector has its full size before any thread starts, and each thread writes only its own
    // slot, so no lock is needed. The slots are read after every join.
    std::vector<const FunctionCatalogue*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop changes i while the thread may still be
        // starting.
        threads.emplace_back([&seen, i] { seen[i] = &function_catalogue_init(); });
    }
    for (std::thread& t : threads) t.join();
    for (const FunctionCatalogue* c : seen) EXPECT_EQ(c, &function_catalogue_init());
}

// The process-wide catalogue remembers each thread's recent lookups: asked
// again, in any order and on any thread, it answers as a catalogue that
// remembers nothing (one built apart) does, also for names whose remembered
// slots collide and for names it does not hold.
TEST(FunctionCatalogue, LookupsAskedAgainAnswerAsAtFirst) {
    const FunctionCatalogue apart = build_function_catalogue();
    const FunctionCatalogue& shared = function_catalogue_init();
    const std::string_view names[] = {
        "SUM", "sum", "Sum", "AVERAGE", "MAX", "MIN", "MAXA", "MINA", "IF", "IFS", "_xlfn.XLOOKUP",
        "_xlfn._xlws.SORT", " SUM ", "NETWORKDAYS.INTL", "WORKDAY.INTL", "NOSUCHFUNCTION",
        "NOSUCHFUNCTIONATALL", "SUMX", "S", "SUMIFS", "COUNTIFS", "AVERAGEIFS", "T", "N",
        // Longer than what is remembered: always looked up.
        "_xlfn.FORECAST.ETS.CONFINT", "_xlfn._xlws._xlfn.SORT"};
    // The two catalogues own separate rows, so their pointers can never be equal; positions can be
    // compared, with -1 for a name that is not held.
    const auto position = [](const FunctionCatalogue& c, std::string_view name) {
        const FunctionEntry* e = c.find(name);
        return e == nullptr ? std::ptrdiff_t{-1} : e - c.entries().data();
    };
    // There are 26 names, so in the last round i * 2 modulo 26 runs through 0, 2, up to 24 and
    // then through the same ones again; the names at odd positions are left out of that round.
    const auto ask_all = [&] {
        for (int round = 0; round < 3; ++round)
            for (std::size_t i = 0; i < std::size(names); ++i) {
                // Forwards, then backwards, then every other name.
                const std::size_t at = round == 1   ? std::size(names) - 1 - i
                                       : round == 2 ? (i * 2) % std::size(names)
                                                    : i;
                EXPECT_EQ(position(shared, names[at]), position(apart, names[at]))
                    << names[at] << " in round " << round;
            }
    };
    ask_all();
    // The second thread starts with no lookups of its own remembered, and the call after the join
    // returns to the first thread's. The lambda refers to locals of this test, so the thread must
    // be joined before they go out of scope.
    std::thread other(ask_all);
    other.join();
    ask_all();
}

TEST(SingleCellFlags, Groups) {
    using Flags = std::vector<std::uint8_t>;
    struct Case {
        std::string_view name;
        Flags flags;
    };
    // The name must match exactly: `edate` and `WORKDAY.INT` get no flags, although the
    // catalogue's find ignores case. An empty list means the function is in no group. A list need
    // not have an entry for each argument: EOMONTH takes two and has one flag, while SERIESSUM has
    // four, with 0 for its range of coefficients.
    const Case cases[] = {
        {"EOMONTH", {1}},
        {"EDATE", {1}},
        {"YEARFRAC", {1}},
        {"WEEKNUM", {1}},
        {"WORKDAY", {1, 1, 0}},
        {"NETWORKDAYS", {1, 1, 0}},
        {"WORKDAY.INTL", {1, 1, 0, 0}},
        {"NETWORKDAYS.INTL", {1, 1, 0, 0}},
        {"ACCRINT", {1}},
        {"COUPPCD", {1}},
        {"YIELDMAT", {1}},
        {"TBILLYIELD", {1}},
        {"FVSCHEDULE", {1, 0}},
        {"XNPV", {1, 0}},
        {"XIRR", {0, 0, 1}},
        {"ISEVEN", {1}},
        {"RANDBETWEEN", {1}},
        {"SQRTPI", {1}},
        {"SERIESSUM", {1, 1, 1, 0}},
        {"BIN2DEC", {1}},
        {"CONVERT", {1}},
        {"ERFC.PRECISE", {1}},
        {"IMTAN", {1}},
        {"IMSUB", {1}},
        // Not in any group.
        {"BITAND", {}},
        {"BITLSHIFT", {}},
        {"IMSUM", {}},
        {"IMPRODUCT", {}},
        {"SUM", {}},
        {"DATE", {}},
        {"edate", {}},
        {"WORKDAY.INT", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(single_cell_flags_for(c.name), c.flags);
    }
}

TEST(FunctionCategory, NamesAndLabels) {
    struct Case {
        FunctionCategory category;
        std::string_view name, label;
    };
    const Case cases[] = {
        {FunctionCategory::Financial, "Financial", "Financial"},
        {FunctionCategory::Logical, "Logical", "Logical"},
        {FunctionCategory::Text, "Text", "Text"},
        {FunctionCategory::DateTime, "DateTime", "Date & Time"},
        {FunctionCategory::Lookup, "Lookup", "Lookup & Reference"},
        {FunctionCategory::MathTrig, "MathTrig", "Math & Trig"},
        {FunctionCategory::Statistical, "Statistical", "Statistical"},
        {FunctionCategory::Engineering, "Engineering", "Engineering"},
        {FunctionCategory::Information, "Information", "Information"},
        {FunctionCategory::Database, "Database", "Database"},
        {FunctionCategory::Compatibility, "Compatibility", "Compatibility"},
        {FunctionCategory::Web, "Web", "Web"},
        {FunctionCategory::Cube, "Cube", "Cube"},
        {FunctionCategory::AddIn, "AddIn", "Add-in and Automation"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(category_name(c.category), c.name);
        EXPECT_EQ(category_label(c.category), c.label);
    }
    // Pins the numbers behind the enumerators, so one inserted earlier that shifts them fails here
    // even if all the texts above still match.
    EXPECT_EQ(static_cast<int>(FunctionCategory::AddIn), 13);
    EXPECT_EQ(static_cast<int>(ArgKind::Scalar), 1);
}

}  // namespace
}  // namespace calvix::functions
