// engine/tests/picture_command_test.cpp — pictures over the cells and in
// cells: sources, the dialog request, sizes, formats and the cell limits.
#include "engine/command_families/insert/picture_command.h"

#include "engine/command_families/query/cell_record.h"
#include "engine/files/base64_text.h"
#include "engine/files/tests/picture_samples.h"
#include "engine/tests/format_fixture.h"
#include "model/cells/cell_picture.h"
#include "model/sheet_objects.h"

namespace calvix::engine::test {
namespace {

using testing::png_file;

std::string b64(const std::vector<std::uint8_t>& bytes) {
    return base64_encode(std::span<const std::uint8_t>(bytes));
}

// Adds a shortcut to the newest picture on top of the formatting fixture, whose `ok` and `fails`
// run a command and return its result or its error text.
class PictureTest : public FormatTest {
  protected:
    // Needs at least one picture on the sheet, since `back()` of an empty list is undefined. It
    // finds the newest only while new pictures are appended at the end. Read it again after each
    // command instead of keeping the reference.
    const model::Image& last_image() { return sheet().images->back(); }
};

TEST_F(PictureTest, NoSourceAsksForTheDialog) {
    // A missing source is not an error: the command succeeds with a null result and queues a
    // dialog request, with `overCells` filled in when no placement was given.
    EXPECT_EQ(ok("insert.picture"), Json());
    ok("insert.picture", Json{{"placement", "cell"}});
    ASSERT_EQ(engine.ui_requests.size(), 2u);
    EXPECT_EQ(engine.ui_requests[0].dialog, "insertPicture");
    EXPECT_EQ(engine.ui_requests[0].args.get(), (Json{{"placement", "overCells"}}));
    EXPECT_EQ(engine.ui_requests[1].args.get(), (Json{{"placement", "cell"}}));
    // Placement is compared with its case, so `Cell` is refused although `cell` is accepted.
    EXPECT_EQ(fails("insert.picture", Json{{"placement", "Cell"}}),
              "invalid parameters for `insert.picture`: placement must be cell or overCells");
    // The hyphen is outside the standard base64 alphabet. A source that was given but cannot be
    // decoded must fail, not fall back to the dialog.
    EXPECT_EQ(fails("insert.picture", Json{{"base64", "a-b"}}),
              "invalid parameters for `insert.picture`: invalid base64");
    EXPECT_TRUE(sheet().images->empty());
}

TEST_F(PictureTest, OverTheCellsSizesFromTheHeader) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        float width, height;
        const char* mime;
    };
    // A large picture is scaled down with its proportions kept: 1280 by 960 becomes 640 by 480,
    // while 200 by 100 stays as it is. No `mime` is passed, and the GIF is expected to be stored
    // as `image/jpeg`.
    const Case cases[] = {
        {png_file(1280, 960), 640, 480, "image/png"},
        {png_file(200, 100), 200, 100, "image/png"},
        {testing::gif_file(), 320, 240, "image/jpeg"},
    };
    // The pictures pile up on one sheet at B2, so each round checks the one just added.
    for (const Case& c : cases) {
        const Json r = ok("insert.picture", Json{{"base64", b64(c.bytes)}, {"at", "B2"}});
        EXPECT_EQ(r, (Json{{"image", last_image().id}}));
        EXPECT_EQ(last_image().anchor.width, c.width);
        EXPECT_EQ(last_image().anchor.height, c.height);
        EXPECT_EQ(last_image().mime, c.mime);
        EXPECT_EQ(last_image().anchor.mode, model::AnchorMode::MoveOnly);
        EXPECT_EQ(last_image().anchor.cell.to_a1(), "B2");
    }
    // Copied as a number because the next insertion changes the list.
    const std::uint32_t before = last_image().id;
    ok("insert.picture",
       Json{{"base64", b64(png_file(2, 2))}, {"width", 50}, {"mime", ""}, {"alt", "A"}});
    // Only the width was given, so the height stays at the 2 pixels of the file and is not scaled
    // along to 50. An explicit empty `mime` is stored as given.
    EXPECT_EQ(last_image().id, before + 1);
    EXPECT_EQ(last_image().anchor.width, 50.0f);
    EXPECT_EQ(last_image().anchor.height, 2.0f);
    EXPECT_EQ(last_image().mime, "");
    EXPECT_EQ(last_image().alt, "A");
}

TEST_F(PictureTest, InACellWithinTheLimits) {
    set("B1", "=A1");
    // B1 already holds its formula here, so the insertion must also recalculate the cells that
    // read A1.
    const Json r = ok("insert.picture",
                      Json{{"placement", "cell"}, {"at", "A1"}, {"base64", b64(png_file(4, 3))}});
    EXPECT_EQ(r, (Json{{"cell", "A1"}, {"placement", "cell"}}));
    EXPECT_EQ(shown("A1"), "#VALUE!");
    EXPECT_EQ(shown("B1"), "#VALUE!") << "formulas reading the cell see the error";
    // A picture in a cell is kept in a map by cell, apart from the `images` list of pictures over
    // the cells.
    ASSERT_TRUE(sheet().cell_pictures->contains(CellRef{0, 0}));
    // The reported size is that of the decoded file, not of its longer base64 text.
    const std::size_t bytes = png_file(4, 3).size();
    const Json got = ok("cell.get", Json{{"cell", "A1"}});
    EXPECT_EQ(got["picture"], (Json{{"alt", ""}, {"bytes", bytes}, {"mime", "image/png"}}));
    EXPECT_EQ(got["type"], "picture");
    EXPECT_EQ(got["input"], "");
    EXPECT_EQ(cell_picture_json(model::CellPicture{{}, "image/jpeg", "Logo"}),
              (Json{{"alt", "Logo"}, {"bytes", 0}, {"mime", "image/jpeg"}}));

    // D4 is covered by the merge C3:D4, so the picture goes to the merge's top left cell, C3.
    ok("home.mergeCells", Json{{"range", "C3:D4"}});
    EXPECT_EQ(
        ok("insert.picture",
           Json{{"placement", "cell"}, {"at", "D4"}, {"base64", b64(png_file(4, 3))}})["cell"],
        "C3");
    const std::string prefix = "invalid parameters for `insert.picture`: ";
    struct Case {
        std::vector<std::uint8_t> bytes;
        Json at;
        std::string message;
    };
    // The two header-only files pin the order of the checks: 10 by 10 passes the size limits and
    // fails at decoding, while 8193 by 1 gets the limit message, so the sides are checked before
    // decoding. The last row has a good picture, leaving the sheet name in the address as the
    // cause.
    const Case cases[] = {
        {testing::gif_file(), "A2", "cell pictures support PNG and JPEG"},
        {{1, 2, 3, 4}, "A2", "choose a valid PNG or JPEG picture"},
        {testing::png_header_only(10, 10), "A2",
         "picture cannot be decoded within the 64 MiB limit"},
        {testing::png_header_only(8193, 1), "A2",
         "cell pictures are limited to 8192 pixels per side and 16 million pixels"},
        {png_file(4, 3), "Sheet1!A2", "invalid cell address"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fails("insert.picture",
                        Json{{"placement", "cell"}, {"at", c.at}, {"base64", b64(c.bytes)}}),
                  prefix + c.message);
}

TEST_F(PictureTest, CellPixelLimitsAtTheEdge) {
    // The pixel limit counts decimal millions: 8192 x 1953 is 15,998,976 and passes, 8192 x 1954
    // is 16,007,168 and fails.
    EXPECT_TRUE(check_cell_picture(png_file(8192, 1953)));
    EXPECT_EQ(check_cell_picture(png_file(8192, 1954)).error(),
              "cell pictures are limited to 8192 pixels per side and 16 million pixels");
    // Only 8193 pixels in all, so this one fails on its side alone.
    EXPECT_EQ(check_cell_picture(png_file(8193, 1)).error(),
              "cell pictures are limited to 8192 pixels per side and 16 million pixels");
    EXPECT_EQ(check_cell_picture(testing::jpeg_file(16, 8)).value(), "image/jpeg");
}

TEST_F(PictureTest, SheetBackgroundIsAPictureAtA1) {
    // An ordinary picture goes in first, to show later that clearing the background leaves it in
    // place.
    ok("insert.picture", Json{{"base64", b64(png_file(2, 2))}, {"alt", "logo"}});
    ok("pageLayout.background",
       Json{{"base64", b64(png_file(20, 10))}, {"alt", "mine"}, {"at", "C3"}, {"clear", false}});
    // The caller's `alt` and `at` are overridden. The fixed alt text and A1 hold whatever was
    // passed.
    EXPECT_EQ(last_image().alt, "Sheet background");
    EXPECT_EQ(last_image().anchor.cell.to_a1(), "A1");
    EXPECT_EQ(last_image().anchor.width, 20.0f);
    ok("pageLayout.background", Json{{"clear", true}});
    ASSERT_EQ(sheet().images->size(), 1u);
    EXPECT_EQ(last_image().alt, "logo");
}

TEST_F(PictureTest, ProtectedLockedCellsAreRefused) {
    protect();
    // The picture itself is valid, so the refusal comes from the protection, and its text carries
    // no parameter prefix.
    EXPECT_EQ(fails("insert.picture", Json{{"placement", "cell"}, {"base64", b64(png_file(4, 3))}}),
              "The cell you're trying to change is on a protected sheet.");
}

}  // namespace
}  // namespace calvix::engine::test
