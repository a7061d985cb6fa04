// model/tests/sheet_test.cpp — the sheet record: the defaults of a new sheet,
// copying a sheet (every member shared until written) and copy on write
// through the shared handle.
#include "model/sheet.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/cow.h"
#include "model/objects/chart.h"
#include "model/objects/comment.h"
#include "model/objects/hyperlink.h"
#include "model/objects/picture.h"
#include "model/objects/pivot_table.h"
#include "model/objects/shape.h"
#include "model/objects/slicer.h"
#include "model/objects/sparkline.h"
#include "model/objects/table.h"
#include "model/protection/edit_range.h"
#include "model/rules/conditional_format.h"
#include "model/rules/data_validation.h"

namespace calvix::model {
namespace {

// A plain value cell: no formula handle and style 0, so a test that later finds another style
// knows it came from elsewhere.
Cell num(double x) {
    return Cell{Value::number(x), {}, 0};
}
RangeRef range_a1() {
    return RangeRef{{0, 0}, {0, 0}};
}

TEST(SheetTest, NewSheetHasTheDefaults) {
    const Sheet s("Data");
    EXPECT_EQ(s.name, "Data");
    EXPECT_TRUE(s.cells().empty());
    EXPECT_TRUE(s.cell_pictures->empty());
    EXPECT_TRUE(s.cols->empty());
    EXPECT_TRUE(s.rows->empty());
    EXPECT_EQ(s.default_col_width, 64.0f);
    EXPECT_EQ(s.default_row_height, 20.0f);
    EXPECT_TRUE(s.merges->empty());
    EXPECT_FALSE(s.freeze.has_value());
    EXPECT_FALSE(s.tab_color.has_value());
    EXPECT_EQ(s.visibility, SheetVisibility::Visible);
    EXPECT_TRUE(s.show_gridlines);
    EXPECT_TRUE(s.show_headings);
    EXPECT_FALSE(s.show_formulas);
    EXPECT_TRUE(s.show_zeros);
    EXPECT_TRUE(s.show_outline_symbols);
    EXPECT_TRUE(s.summary_below);
    EXPECT_TRUE(s.summary_right);
    EXPECT_FALSE(s.right_to_left);
    EXPECT_EQ(s.zoom, 100);
    EXPECT_TRUE(s.cond_formats->empty());
    EXPECT_TRUE(s.validations->empty());
    EXPECT_TRUE(s.tables->empty());
    // The handle wraps an optional, so the arrow reaches that optional and asks whether a filter
    // is set; freeze and tab_color above are optionals held directly, hence the dot.
    EXPECT_FALSE(s.autofilter->has_value());
    EXPECT_TRUE(s.comments->empty());
    EXPECT_TRUE(s.hyperlinks->empty());
    EXPECT_TRUE(s.charts->empty());
    EXPECT_TRUE(s.images->empty());
    EXPECT_TRUE(s.shapes->empty());
    EXPECT_TRUE(s.sparklines->empty());
    EXPECT_TRUE(s.slicers->empty());
    EXPECT_TRUE(s.pivots->empty());
    EXPECT_FALSE(s.protection->has_value());
    EXPECT_TRUE(s.edit_ranges->empty());
    EXPECT_EQ(*s.print, PrintSettings::default_settings());
    EXPECT_EQ(s.print->paper, "Letter");
    // The parentheses around the braced value keep its comma from splitting the macro's arguments.
    EXPECT_EQ(s.view_active, (CellRef{0, 0}));
    EXPECT_EQ(s.view_top_left, (CellRef{0, 0}));
    EXPECT_EQ(s.view, SheetView::Normal);
    EXPECT_TRUE(s.spill_values->empty());
    EXPECT_TRUE(s.spill_ranges->empty());
}

TEST(SheetTest, EnumerationNames) {
    EXPECT_EQ(enum_text(SheetVisibility::Visible), "Visible");
    EXPECT_EQ(enum_text(SheetVisibility::Hidden), "Hidden");
    EXPECT_EQ(enum_text(SheetVisibility::VeryHidden), "VeryHidden");
    EXPECT_EQ(enum_text(SheetView::Normal), "normal");
    EXPECT_EQ(enum_text(SheetView::PageLayout), "pageLayout");
    EXPECT_EQ(enum_text(SheetView::PageBreakPreview), "pageBreakPreview");
}

// Every copy-on-write member of a sheet, by name, as an identity check.
using SameCheck = std::function<bool(const Sheet&, const Sheet&)>;
// Pairs each member's name with a test that two sheets hold the same object there, not merely
// equal content. The list is kept by hand: a copy-on-write member left out of it goes unchecked in
// every test that loops over it. The cells are absent because they are shared band by band and
// compared separately.
std::vector<std::pair<std::string, SameCheck>> shared_members() {
    std::vector<std::pair<std::string, SameCheck>> m;
// The members have different types, so each comparison is wrapped in a lambda of one common
// signature; #f turns the member's name into the text printed on failure.
#define CALVIX_MEMBER(f) \
    m.emplace_back(#f, [](const Sheet& a, const Sheet& b) { return a.f.same(b.f); })
    CALVIX_MEMBER(cell_pictures);
    CALVIX_MEMBER(cols);
    CALVIX_MEMBER(rows);
    CALVIX_MEMBER(merges);
    CALVIX_MEMBER(cond_formats);
    CALVIX_MEMBER(validations);
    CALVIX_MEMBER(tables);
    CALVIX_MEMBER(autofilter);
    CALVIX_MEMBER(comments);
    CALVIX_MEMBER(hyperlinks);
    CALVIX_MEMBER(charts);
    CALVIX_MEMBER(images);
    CALVIX_MEMBER(shapes);
    CALVIX_MEMBER(sparklines);
    CALVIX_MEMBER(slicers);
    CALVIX_MEMBER(pivots);
    CALVIX_MEMBER(protection);
    CALVIX_MEMBER(edit_ranges);
    CALVIX_MEMBER(print);
    CALVIX_MEMBER(spill_values);
    CALVIX_MEMBER(spill_ranges);
#undef CALVIX_MEMBER
    return m;
}

// A sheet with something in every member, so that sharing is not the
// trivial sharing of empty handles.
Sheet filled_sheet() {
    Sheet s("Full");
    // Rows 0 to 299 get one cell each, in column r % 7, so the cells spread over bands 0 to 4 of
    // 64 rows. Other tests rely on this pattern to know which positions are taken.
    for (std::uint32_t r = 0; r < 300; ++r) (void)s.set_cell(r, r % 7, num(r));
    // This must follow the loop, which has already put the number 1 at row 1, column 1. The
    // picture takes over that position, so the sheet still counts 300 cells.
    EXPECT_TRUE(
        s.set_cell_picture(1, 1,
                           CellPicturePtr::make(CellPicture{
                               SharedBytes(std::vector<std::uint8_t>{1, 2}), "image/png", ""})));
    s.cols.write()[2].size = 100.0f;
    s.rows.write()[5].hidden = true;
    s.merges.write().push_back(RangeRef{{0, 0}, {1, 1}});
    s.cond_formats.write().push_back(CondFormat{{range_a1()}, CfRule{CfRule::Blanks{}}, 1, false});
    s.validations.write().emplace_back();
    s.tables.write().emplace_back().name = "T";
    // Assigning a default AutoFilter engages the optional; the member then holds a filter, unlike
    // the empty optional of a new sheet.
    s.autofilter.write() = AutoFilter{};
    s.comments.write()[CellRef{3, 3}].author = "Ann";
    s.hyperlinks.write()[CellRef{4, 4}].target = "https://example.org";
    s.charts.write().emplace_back();
    s.images.write().emplace_back();
    s.shapes.write().emplace_back();
    s.sparklines.write().emplace_back();
    s.slicers.write().emplace_back();
    s.pivots.write().emplace_back();
    s.protection.write() = SheetProtection{};
    s.edit_ranges.write().emplace_back();
    s.print.write().paper = "A4";
    s.spill_values.write()[CellRef{10, 10}] = Value::number(1);
    s.spill_ranges.write()[RangeRef{{9, 10}, {10, 10}}] = CellRef{9, 10};
    return s;
}

TEST(SheetTest, RuntimeIdsAreOwnAndFollowCopies) {
    Sheet a("A");
    Sheet b("B");
    EXPECT_NE(a.runtime_id, 0u);
    EXPECT_NE(a.runtime_id, b.runtime_id);
    SheetPtr copy = a.clone();
    EXPECT_EQ(copy->runtime_id, a.runtime_id);
    // Two handles now hold one sheet, so the write through make_mut below has to copy it, and the
    // id must survive that copy too.
    SheetPtr shared = copy;
    (void)shared.make_mut().set_cell(0, 0, num(1));  // a new version of the same sheet
    EXPECT_EQ(shared->runtime_id, a.runtime_id);
    const std::uint64_t before = a.runtime_id;
    // Unlike copying, this call gives the sheet a new identity.
    a.renew_runtime_id();
    EXPECT_NE(a.runtime_id, before);
}

TEST(SheetTest, CloneSharesEveryMemberAndEveryBand) {
    const Sheet original = filled_sheet();
    const SheetPtr copy = original.clone();
    // The clone is a new sheet held by this one handle; what it shares with the original lies one
    // level down, in its members and bands.
    EXPECT_EQ(copy.use_count(), 1u);
    for (const auto& [name, same] : shared_members()) EXPECT_TRUE(same(original, *copy)) << name;
    for (std::uint32_t n : original.cells().band_numbers())
        EXPECT_EQ(original.cells().band(n), copy->cells().band(n)) << n;
    EXPECT_EQ(copy->name, "Full");
    EXPECT_EQ(copy->cells().len(), 300u);
}

TEST(SheetTest, WritingOneMemberOfACopyCopiesOnlyThatMember) {
    const Sheet original = filled_sheet();
    const SheetPtr copy_handle = original.clone();
    // Copying the sheet out of its const handle gives a sheet that can be written, whose members
    // still point at the original's objects.
    Sheet copy = *copy_handle;
    copy.comments.write()[CellRef{3, 3}].author = "Bob";
    // One loop checks both directions: same() must be false for comments and true for every other
    // name in the list.
    for (const auto& [name, same] : shared_members())
        EXPECT_EQ(same(original, copy), name != "comments") << name;
    EXPECT_EQ(original.comments->at(CellRef{3, 3}).author, "Ann");
    EXPECT_EQ(copy.comments->at(CellRef{3, 3}).author, "Bob");
}

TEST(SheetTest, WritingACellOfACopyLeavesEveryMapShared) {
    // A typed value in a copied sheet must not copy the picture, row, column
    // or spill maps that it only reads.
    Sheet original = filled_sheet();
    // The row style is set before cloning, so both sheets share the rows map that holds it. The
    // new cell in row 200 has to pick up style 3 by reading that map.
    original.rows.write()[200].style = 3;
    const SheetPtr copy = original.clone();
    SheetPtr writer = copy;
    // copy and writer hold the same sheet, so make_mut gives writer a sheet of its own while the
    // maps inside stay shared.
    Sheet& w = writer.make_mut();
    // Row 200 was filled in column 4 (200 % 7), so column 2 is free and this creates a cell; an
    // existing cell would bring its own style and prove nothing about the row's.
    EXPECT_TRUE(w.set_value(200, 2, Value::number(7)));
    EXPECT_TRUE(w.set_cell(201, 0, num(8)));
    for (const auto& [name, same] : shared_members()) EXPECT_TRUE(same(original, w)) << name;
    EXPECT_EQ(w.cells().get(200, 2)->style, 3u);
    EXPECT_TRUE(original.value_at(200, 2).is_empty());
}

TEST(SheetTest, AWriteIntoOneBandLeavesTheOtherBandsShared) {
    const Sheet original = filled_sheet();
    Sheet copy = *original.clone();
    // Row 70 lies in band 70 / 64 = 1 and already holds 70 in column 0, since 70 % 7 = 0. The
    // write therefore replaces a cell, and the set of band numbers stays the same.
    EXPECT_TRUE(copy.set_value(70, 0, Value::number(-1)));  // band 1
    for (std::uint32_t n : original.cells().band_numbers()) {
        EXPECT_EQ(original.cells().band(n) == copy.cells().band(n), n != 1) << n;
    }
    EXPECT_EQ(original.value_at(70, 0).as_number(), 70.0);
    EXPECT_EQ(copy.value_at(70, 0).as_number(), -1.0);
}

TEST(SheetTest, WriteAccessThroughTheHandle) {
    // An unshared sheet is changed in place; a shared one is copied first and
    // the other version keeps its sheet, cells and pictures.
    SheetPtr current = SheetPtr::make(filled_sheet());
    // The address identifies the sheet object: if it is unchanged after the write, no copy was
    // made.
    const Sheet* before = current.get();
    EXPECT_TRUE(current.make_mut().set_value(0, 0, Value::number(1)));
    EXPECT_EQ(current.get(), before);

    // This second handle is what makes the next make_mut copy; without it the write would go into
    // the same sheet and nothing would be left to undo to.
    const SheetPtr undo = current;
    Sheet& w = current.make_mut();
    EXPECT_NE(&w, undo.get());
    EXPECT_TRUE(w.set_value(1, 1, Value::text_from_str("typed")));  // replaces the picture there
    w.name = "Renamed";
    EXPECT_EQ(undo->name, "Full");
    EXPECT_TRUE(undo->cell_pictures->contains(CellRef{1, 1}));
    EXPECT_FALSE(w.cell_pictures->contains(CellRef{1, 1}));
    // A position holding a picture reads as an error value, so the older version still shows the
    // picture's cell and not the typed text.
    EXPECT_TRUE(undo->value_at(1, 1).is_error());
    EXPECT_EQ(w.value_at(1, 1).as_text(), "typed");
    // The write moved current to its own copy, which leaves undo as the old sheet's only holder.
    EXPECT_EQ(undo.use_count(), 1u);
}

TEST(SheetTest, PicturesAreSharedBetweenCopies) {
    const Sheet original = filled_sheet();
    Sheet copy = *original.clone();
    EXPECT_TRUE(copy.set_value(300, 0, Value::number(1)));
    copy.cell_pictures.write();  // a private map, still holding the same picture
    EXPECT_FALSE(copy.cell_pictures.same(original.cell_pictures));
    EXPECT_TRUE(
        copy.cell_pictures->at(CellRef{1, 1}).same(original.cell_pictures->at(CellRef{1, 1})));
}

TEST(CowTest, EmptyHandleReadsTheDefaultAndWritesPrivately) {
    Cow<std::vector<int>> a;
    EXPECT_TRUE(a->empty());
    // A count of 0 means that reading an empty handle gave the default without creating a value to
    // own.
    EXPECT_EQ(a.use_count(), 0u);
    const Cow<std::vector<int>> b = a;
    EXPECT_TRUE(a.same(b));  // both empty
    // The first write creates a value for a alone; b was copied while both were empty and stays
    // empty.
    a.write().push_back(1);
    EXPECT_EQ(a.use_count(), 1u);
    EXPECT_TRUE(b->empty());
    EXPECT_FALSE(a.same(b));

    Cow<std::vector<int>> c = a;
    EXPECT_EQ(a.use_count(), 2u);
    c.write().push_back(2);
    EXPECT_EQ(*a, std::vector<int>{1});
    EXPECT_EQ(*c, (std::vector<int>{1, 2}));

    // Equal content without sharing compares equal; reset returns to default.
    Cow<std::vector<int>> d(std::vector<int>{1});
    // Equality compares content, while same() asks for one shared object, so two separate vectors
    // holding 1 are equal but not the same.
    EXPECT_TRUE(d == a);
    EXPECT_FALSE(d.same(a));
    d.reset();
    EXPECT_TRUE(d->empty());
    EXPECT_TRUE(d == b);
    d.set({5, 6});
    EXPECT_EQ(d->size(), 2u);
}

TEST(CowTest, WriteOnAnUnsharedValueDoesNotCopy) {
    Cow<std::vector<int>> a(std::vector<int>{1, 2, 3});
    // The address of the held vector shows whether a write copied it.
    const std::vector<int>* before = &*a;
    a.write()[0] = 9;
    EXPECT_EQ(&*a, before);
    // A copy that is dropped again leaves the value unshared.
    { const Cow<std::vector<int>> tmp = a; }
    // The temporary has been destroyed, so the count is back to one and this write also happens in
    // place.
    a.write()[1] = 8;
    EXPECT_EQ(&*a, before);
    EXPECT_EQ(*a, (std::vector<int>{9, 8, 3}));
}

}  // namespace
}  // namespace calvix::model
