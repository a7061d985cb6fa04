// model/tests/style_table_test.cpp — the default style, style equality and
// the style table's lookup and interning, and the border line style names.
#include "model/styles/style_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include "model/styles/border_style_names.h"

namespace calvix::model {
namespace {

// Differs from the default style in one field only, so a table holding both has two entries that
// must never be merged.
Style bold_style() {
    Style s;
    s.font.bold = true;
    return s;
}

// Each call builds its own SharedText, so two calls with the same code give equal texts in
// separate storage. The tests below use this to show that lookup goes by content.
Style with_format(std::string_view code) {
    Style s;
    s.num_fmt = SharedText(code);
    return s;
}

// Pins the starting values field by field. The other tests use a plain Style() as their baseline,
// so a changed default shows up here first.
TEST(StyleTest, DefaultStyle) {
    const Style s = Style::default_style();
    EXPECT_EQ(s.font.name, "Calibri");
    EXPECT_EQ(s.font.size, 11.0f);
    EXPECT_FALSE(s.font.bold);
    EXPECT_FALSE(s.font.italic);
    EXPECT_EQ(s.font.underline, Underline::None);
    EXPECT_FALSE(s.font.strike);
    EXPECT_TRUE(s.font.color.is_auto());
    EXPECT_EQ(s.font.vert, VertAlign::Baseline);
    EXPECT_EQ(s.font.charset, std::nullopt);
    EXPECT_EQ(s.font.family, std::nullopt);
    EXPECT_TRUE(s.font.minor);
    EXPECT_EQ(s.fill.pattern, PatternType::None);
    EXPECT_TRUE(s.fill.fg.is_auto());
    EXPECT_TRUE(s.fill.bg.is_auto());
    for (const BorderLine* line : {&s.borders.left, &s.borders.right, &s.borders.top,
                                   &s.borders.bottom, &s.borders.diag_down, &s.borders.diag_up}) {
        EXPECT_EQ(line->style, BorderStyle::None);
        EXPECT_TRUE(line->color.is_auto());
    }
    EXPECT_EQ(s.align.h, HAlign::General);
    EXPECT_EQ(s.align.v, VAlign::Bottom);
    EXPECT_FALSE(s.align.wrap);
    EXPECT_FALSE(s.align.shrink);
    EXPECT_EQ(s.align.indent, 0);
    EXPECT_EQ(s.align.rotation, 0);
    EXPECT_EQ(s.num_fmt.view(), "General");
    EXPECT_TRUE(s.protection.locked);
    EXPECT_FALSE(s.protection.hidden);
    EXPECT_EQ(s.dxf_stated, DxfStated{});
    EXPECT_EQ(s.dxf_stated.scheme, std::nullopt);
    // Default styles share one "General" text.
    EXPECT_TRUE(s.num_fmt.same(Style().num_fmt));
}

// Pins the numeric values of chosen enumerators, so inserting or reordering entries before them
// fails here. The border name tests also turn plain numbers into BorderStyle by a cast and so
// depend on the numbering.
TEST(StyleTest, EnumerationNumbers) {
    EXPECT_EQ(int(Underline::DoubleAccounting), 4);
    EXPECT_EQ(int(VertAlign::Subscript), 2);
    EXPECT_EQ(int(PatternType::Gray0625), 6);
    EXPECT_EQ(int(PatternType::DarkTrellis), 12);
    EXPECT_EQ(int(PatternType::LightTrellis), 18);
    EXPECT_EQ(int(BorderStyle::Hair), 7);
    EXPECT_EQ(int(BorderStyle::SlantDashDot), 13);
    EXPECT_EQ(int(HAlign::CenterAcross), 6);
    EXPECT_EQ(int(HAlign::Distributed), 7);
    EXPECT_EQ(int(VAlign::Distributed), 4);
}

// Each change makes a style different from the default one; equal changes
// give equal styles with equal hashes.
TEST(StyleTest, EveryFieldTakesPartInEqualityAndHash) {
    // Each entry alters a single field of a fresh style. A field added to the style needs its own
    // entry here, because the loop cannot notice one that is left out. Some entries set a zero on
    // purpose: charset 0 must differ from no charset, and the colour rgb(0) must differ from the
    // automatic colour.
    const std::vector<std::function<void(Style&)>> changes = {
        [](Style& s) { s.font.name = "Arial"; },
        [](Style& s) { s.font.size = 12.0f; },
        [](Style& s) { s.font.bold = true; },
        [](Style& s) { s.font.italic = true; },
        [](Style& s) { s.font.underline = Underline::Double; },
        [](Style& s) { s.font.strike = true; },
        [](Style& s) { s.font.color = Color::rgb(0xFF0000); },
        [](Style& s) { s.font.vert = VertAlign::Superscript; },
        [](Style& s) { s.font.charset = 0; },
        [](Style& s) { s.font.family = 2; },
        [](Style& s) { s.font.minor = false; },
        [](Style& s) { s.fill.pattern = PatternType::Solid; },
        [](Style& s) { s.fill.fg = Color::theme(4, 0); },
        [](Style& s) { s.fill.bg = Color::theme(4, 0); },
        [](Style& s) { s.borders.left.style = BorderStyle::Thin; },
        [](Style& s) { s.borders.right.color = Color::rgb(0); },
        [](Style& s) { s.borders.top.style = BorderStyle::Thick; },
        [](Style& s) { s.borders.bottom.style = BorderStyle::Double; },
        [](Style& s) { s.borders.diag_down.style = BorderStyle::Hair; },
        [](Style& s) { s.borders.diag_up.color = Color::theme(1, -500); },
        [](Style& s) { s.align.h = HAlign::Center; },
        [](Style& s) { s.align.v = VAlign::Top; },
        [](Style& s) { s.align.wrap = true; },
        [](Style& s) { s.align.shrink = true; },
        [](Style& s) { s.align.indent = 2; },
        [](Style& s) { s.align.rotation = -90; },
        [](Style& s) { s.num_fmt = SharedText("0.00"); },
        [](Style& s) { s.protection.locked = false; },
        [](Style& s) { s.protection.hidden = true; },
        [](Style& s) { s.dxf_stated.bold = true; },
        [](Style& s) { s.dxf_stated.italic = true; },
        [](Style& s) { s.dxf_stated.strike = true; },
        [](Style& s) { s.dxf_stated.underline = true; },
        [](Style& s) { s.dxf_stated.size = true; },
        [](Style& s) { s.dxf_stated.name = true; },
        [](Style& s) { s.dxf_stated.scheme = "minor"; },
        [](Style& s) { s.dxf_stated.protection = true; },
    };
    const Style base;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Style a, b;
        changes[i](a);
        changes[i](b);
        // Equality is checked from both sides, so a comparison that looks at a field of only one
        // operand is caught.
        EXPECT_FALSE(a.eq(base)) << "change " << i;
        EXPECT_FALSE(base.eq(a)) << "change " << i;
        // This asks more than a hash has to promise, since unequal styles may collide. It holds
        // for these particular values and shows that the changed field feeds the hash; a new entry
        // that happens to collide would fail here even with a correct eq.
        EXPECT_NE(a.hash(), base.hash()) << "change " << i;
        EXPECT_TRUE(a.eq(b)) << "change " << i;
        EXPECT_EQ(a.hash(), b.hash()) << "change " << i;
    }
}

// Same theme index and same tint magnitude, so only the sign of the tint tells the two colours
// apart.
TEST(StyleTest, ThemeColoursWithDifferentTintsDiffer) {
    Style a, b;
    a.font.color = Color::theme(4, 200);
    b.font.color = Color::theme(4, -200);
    EXPECT_FALSE(a.eq(b));
}

TEST(StyleTest, NumberFormatComparesByTextNotStorage) {
    const Style a = with_format("0.00%");
    const Style b = with_format("0.00%");
    // Establishes that the storage really is separate; otherwise the equality below could succeed
    // by identity without comparing the characters.
    EXPECT_FALSE(a.num_fmt.same(b.num_fmt));
    EXPECT_TRUE(a.eq(b));
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_FALSE(a.eq(with_format("0.0%")));
}

// The scheme is optional: one that holds a text is unequal to one that holds nothing, whatever the
// text. Two present schemes compare by their text.
TEST(StyleTest, SchemeAbsentAndEmptyDiffer) {
    DxfStated absent, empty, minor, major;
    empty.scheme = "";
    minor.scheme = "minor";
    major.scheme = "major";
    EXPECT_TRUE(absent.eq(DxfStated{}));
    EXPECT_FALSE(absent.eq(empty));
    EXPECT_FALSE(minor.eq(major));
    minor.scheme = "major";
    EXPECT_TRUE(minor.eq(major));
}

// 0.0f and -0.0f compare equal but have different bits, so a hash over the raw bytes would give
// equal styles unequal hashes and a lookup could miss.
TEST(StyleTest, FontSizeComparesAsFloat) {
    Style pos, neg, nan1, nan2;
    pos.font.size = 0.0f;
    neg.font.size = -0.0f;
    EXPECT_TRUE(pos.eq(neg));
    EXPECT_EQ(pos.hash(), neg.hash());
    // A damaged NaN size still equals itself, so interning it is stable.
    nan1.font.size = std::numeric_limits<float>::quiet_NaN();
    // Negating flips the sign bit, giving a NaN with another bit pattern. With plain == no NaN
    // equals anything, so eq and hash must both treat NaNs as one value for a stored style to be
    // found again.
    nan2.font.size = -std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(nan1.eq(nan1));
    EXPECT_TRUE(nan1.eq(nan2));
    EXPECT_EQ(nan1.hash(), nan2.hash());
    EXPECT_FALSE(nan1.eq(pos));
}

TEST(StyleTableTest, DefaultTableHoldsTheDefaultStyle) {
    StyleTable t = StyleTable::default_table();
    ASSERT_EQ(t.styles.size(), 1u);
    EXPECT_TRUE(t.get(0).eq(Style::default_style()));
    EXPECT_EQ(t.intern(Style()), 0u);
    EXPECT_EQ(t.styles.size(), 1u);
}

// Index 0 belongs to the given style and the default gets no reserved place: it is appended at 1
// when first interned.
TEST(StyleTableTest, WithStyleStartsWithTheGivenStyle) {
    StyleTable t = StyleTable::with_style(bold_style());
    ASSERT_EQ(t.styles.size(), 1u);
    EXPECT_TRUE(t.get(0).font.bold);
    EXPECT_EQ(t.intern(bold_style()), 0u);
    EXPECT_EQ(t.intern(Style()), 1u);
}

// Compares addresses, so the result must be the list's own element and not an equal copy. Style 0
// is bold here, which tells the fallback to entry 0 apart from a fallback to the default style.
// With two entries, 2 is the first index past the end.
TEST(StyleTableTest, GetBeyondTheListGivesStyleZero) {
    StyleTable t = StyleTable::with_style(bold_style());
    t.intern(Style());
    EXPECT_EQ(&t.get(1), &t.styles[1]);
    EXPECT_EQ(&t.get(2), &t.styles[0]);
    EXPECT_EQ(&t.get(0xFFFFFFFFu), &t.styles[0]);
}

TEST(StyleTableTest, GetOnAnEmptyTableGivesOneSharedDefault) {
    const StyleTable a, b;
    EXPECT_TRUE(a.get(0).eq(Style::default_style()));
    EXPECT_TRUE(a.get(7).eq(Style::default_style()));
    // Two separate tables return the same object, so the fallback does not live inside either
    // table.
    EXPECT_EQ(&a.get(0), &b.get(5));
}

TEST(StyleTableTest, SharedDefaultIsSafeFromManyThreads) {
    std::vector<const Style*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The table is a temporary that is gone when the statement ends; the address remains
        // usable because the default lives outside it. Each thread writes only its own element of
        // a vector that no longer grows, so no lock is needed, and i is captured by value because
        // the loop goes on changing it.
        threads.emplace_back([&seen, i] { seen[i] = &StyleTable().get(0); });
    }
    // The joins must come before the results are read: they order the threads' writes before the
    // comparison, and destroying a thread that is still joinable ends the program.
    for (auto& th : threads) th.join();
    for (const Style* s : seen) EXPECT_EQ(s, seen[0]);
}

// Indices follow the order of first interning: default 0, bold 1, "0.00" 2. Repeats return the
// earlier index and leave the list at three entries.
TEST(StyleTableTest, InternAppendsNewAndFindsEqual) {
    StyleTable t = StyleTable::default_table();
    EXPECT_EQ(t.intern(bold_style()), 1u);
    EXPECT_EQ(t.intern(with_format("0.00")), 2u);
    EXPECT_EQ(t.intern(with_format("0.00")), 2u);
    EXPECT_EQ(t.intern(bold_style()), 1u);
    EXPECT_EQ(t.intern(Style()), 0u);
    EXPECT_EQ(t.styles.size(), 3u);
    EXPECT_EQ(t.get(2).num_fmt.view(), "0.00");
}

// Although get(0) on an empty table yields the default style, intern does not count it as present:
// the first style interned takes index 0 and the default is then appended at 1.
TEST(StyleTableTest, InternIntoAnEmptyTableGivesZero) {
    StyleTable t;
    EXPECT_EQ(t.intern(bold_style()), 0u);
    EXPECT_EQ(t.intern(bold_style()), 0u);
    EXPECT_EQ(t.intern(Style()), 1u);
}

// dxf_stated.bold is separate from font.bold, which stays false here, so the flag alone must be
// enough to earn a new index.
TEST(StyleTableTest, DifferingOnlyInDxfFlagsOrFormatAreDifferentStyles) {
    StyleTable t = StyleTable::default_table();
    Style dxf;
    dxf.dxf_stated.bold = true;
    EXPECT_EQ(t.intern(dxf), 1u);
    EXPECT_EQ(t.intern(with_format("@")), 2u);
    EXPECT_EQ(t.styles.size(), 3u);
}

// The list is assigned directly, bypassing intern, so the first intern has to take in the three
// existing entries before it looks anything up. Only "0.0%" is new, and it gets index 3, the old
// length of the list.
TEST(StyleTableTest, ListFilledWithoutIndexBuildsItOnFirstIntern) {
    StyleTable t;
    t.styles = {Style(), bold_style(), with_format("0%")};
    EXPECT_EQ(t.intern(with_format("0%")), 2u);
    EXPECT_EQ(t.intern(bold_style()), 1u);
    EXPECT_EQ(t.intern(Style()), 0u);
    EXPECT_EQ(t.intern(with_format("0.0%")), 3u);
    EXPECT_EQ(t.styles.size(), 4u);
}

// The default stands at 0 and 2 and bold at 1 and 3, so the later positions 2 and 3 are returned.
// An explicit rebuild follows the same rule, and duplicates stay in the list, since removing one
// would shift the indices after it.
TEST(StyleTableTest, EqualStylesInTheListMapToTheLast) {
    StyleTable t;
    t.styles = {Style(), bold_style(), Style(), bold_style(), with_format("0")};
    EXPECT_EQ(t.intern(Style()), 2u);
    EXPECT_EQ(t.intern(bold_style()), 3u);
    t.rebuild_index();
    EXPECT_EQ(t.intern(Style()), 2u);
    EXPECT_EQ(t.styles.size(), 5u);
}

// Here an intern has already run before the list is changed by hand, unlike a list filled before
// the first intern. The explicit rebuild comes before the next lookup, which then finds the pushed
// entry at 2.
TEST(StyleTableTest, RebuildIndexAfterTheListChanged) {
    StyleTable t = StyleTable::default_table();
    EXPECT_EQ(t.intern(bold_style()), 1u);
    t.styles.push_back(with_format("#,##0"));
    t.rebuild_index();
    EXPECT_EQ(t.intern(with_format("#,##0")), 2u);
    EXPECT_EQ(t.styles.size(), 3u);
}

// Both copies hand out index 1, but for different styles. If they shared a list or an index, b
// would give "0" the index 2.
TEST(StyleTableTest, CopiesGrowIndependently) {
    StyleTable a = StyleTable::default_table();
    StyleTable b = a;
    EXPECT_EQ(a.intern(bold_style()), 1u);
    EXPECT_EQ(b.intern(with_format("0")), 1u);
    EXPECT_EQ(b.intern(bold_style()), 2u);
    EXPECT_TRUE(a.get(1).font.bold);
    EXPECT_EQ(b.get(1).num_fmt.view(), "0");
}

// Many distinct styles grow the index through several sizes; every one keeps
// its index and is found again.
TEST(StyleTableTest, ManyStylesKeepTheirIndices) {
    StyleTable t = StyleTable::default_table();
    // Size and indent together identify i: 250 gives size 6 + 50/4 = 18.5 and indent 2. Quarter
    // steps are exact in a float, so no two sizes round together. The colour only adds variety;
    // its largest input, 4999 * 7919 = 39,587,081, needs more than 24 bits, so uniqueness should
    // not rest on it.
    auto make = [](int i) {
        Style s;
        s.font.size = 6.0f + static_cast<float>(i % 100) / 4;
        s.fill.fg = Color::rgb(static_cast<std::uint32_t>(i * 7919));
        s.align.indent = static_cast<std::uint8_t>(i / 100);
        return s;
    };
    // Keeps i / 100 at 49 or below. From 25,600 on, the indent would wrap in its 8 bits and the
    // pairs of size and indent would repeat.
    constexpr int kCount = 5000;
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(t.intern(make(i)), static_cast<std::uint32_t>(i + 1)) << i;
    // The second pass runs backwards over styles that are all present, so it must append nothing;
    // the final size of 5001 confirms it. Index 0 is the default, hence i + 1.
    for (int i = kCount - 1; i >= 0; --i)
        ASSERT_EQ(t.intern(make(i)), static_cast<std::uint32_t>(i + 1)) << i;
    EXPECT_EQ(t.styles.size(), static_cast<std::size_t>(kCount + 1));
}

// The border line style names the commands and the file formats share.
TEST(BorderStyleNames, EveryStyleReadsBackByItsName) {
    // Walks the name table by position, so the table must follow the enumerators' numbering from
    // 0. Two styles with the same name would fail, since a name can read back as only one of them.
    for (std::size_t i = 0; i < kBorderStyleNames.size(); ++i) {
        const auto style = static_cast<BorderStyle>(i);
        EXPECT_EQ(border_style_named(border_style_name(style)), style) << i;
    }
    // The round trip would pass with any set of distinct names, so the exact spelling is pinned
    // separately.
    EXPECT_EQ(border_style_name(BorderStyle::MediumDashDotDot), "mediumDashDotDot");
    EXPECT_EQ(border_style_name(BorderStyle::None), "none");
}

TEST(BorderStyleNames, OtherTextsNameNoStyle) {
    // Names match exactly: other letter case, a trailing space, a shortened name and a name with
    // something appended are all refused.
    for (const char* text : {"", "Thin", "THIN", "thin ", "dash", "mediumdashed", "none2"})
        EXPECT_EQ(border_style_named(text), std::nullopt) << text;
    // A number past the enumeration, as a damaged style could carry, is
    // written as no line rather than read past the table.
    EXPECT_EQ(border_style_name(static_cast<BorderStyle>(200)), "none");
}

}  // namespace
}  // namespace calvix::model
