// ui/dialogs/tests/insert_picture_test.cpp — Insert Picture: the 16 MiB
// bound, a pick taken only from the slot the dialog holds now, a typed
// path dropping an earlier pick, and OK refused on another sheet.
#include "ui/dialogs/insert_picture.h"

#include <gtest/gtest.h>

#include <thread>

#include "ui/app/tests/app_fixture.h"
#include "ui/dialogs/open.h"
#include "ui/dialogs/tests/dialogs_host.h"

namespace calvix::ui::dialogs {
namespace {

using test::key;

// The picker hook is replaced before the dialog opens, so no real file picker appears. The tests
// play the picker themselves: they put a slot into the dialog, push an answer into it, and let a
// frame or a direct call collect it.
struct InsertPicture : ::testing::Test {
    test::AppFixture f;
    std::vector<std::shared_ptr<PictureSlot>> handed;
    InsertPicture() {
        f.app.hooks.pick_picture_async = [this](std::shared_ptr<PictureSlot> slot) {
            handed.push_back(std::move(slot));
        };
        install_dialogs(f.app);
        f.app.open_dialog(DialogId::InsertPicture, Json{{"placement", "cell"}});
    }
    // Looks the dialog up on every call, so it follows a reopened one; it needs a dialog to be
    // open.
    Dialog& dialog() { return *f.app.dialog; }
};

TEST_F(InsertPicture, OpensWithItsPlacementAndOkCommand) {
    ASSERT_TRUE(f.app.dialog);
    EXPECT_EQ(dialog().title, "Insert Picture");
    EXPECT_EQ(dialog().ok_command, std::optional<std::string>("insert.picture"));
    // The whole object is compared, so a fresh dialog shows no path, alt or data key.
    EXPECT_EQ(dialog().shown_values(), (Json{{"placement", "cell"}}));
}

TEST_F(InsertPicture, SixteenMebibytesPassAndOneByteMoreIsRefused) {
    struct Case {
        std::size_t size;
        bool taken;
    };
    for (const Case c : {Case{kMaxPictureBytes, true}, Case{kMaxPictureBytes + 1, false}}) {
        SCOPED_TRACE(c.size);
        // Both rounds share one app, so a notice from an earlier round must not count for the
        // next.
        f.app.message_box.reset();
        f.app.open_dialog(DialogId::InsertPicture, Json{{"placement", "cell"}});
        // The typed path tells the outcomes apart: an accepted pick removes it, a refused one
        // leaves it as it was.
        dialog().set_field("path", "/tmp/typed.png");
        dialog().picture_slot = std::make_shared<PictureSlot>();
        dialog().picture_slot->push(PicturePick{"big.png", std::string(c.size, '\x89')});
        // Called directly, without drawing a frame, so the pushed answer is collected right here.
        take_picture_pick(test::DialogsHost(f.app), dialog());
        EXPECT_FALSE(dialog().picture_slot) << "a taken pick ends the wait";
        if (c.taken) {
            EXPECT_FALSE(f.app.message_box);
            EXPECT_FALSE(dialog().shown_values().contains("path"));
            EXPECT_EQ(dialog().shown_values()["alt"], "big.png");
            // Base64 writes 4 characters for each started group of 3 bytes, and the integer
            // division rounds up: 3 bytes give 5/3*4 = 4 characters, 4 bytes give 6/3*4 = 8.
            EXPECT_EQ(dialog().shown_values()["base64"].get<std::string>().size(),
                      (c.size + 2) / 3 * 4);
        } else {
            ASSERT_TRUE(f.app.message_box);
            EXPECT_EQ(*f.app.message_box,
                      (MessageBox{"Insert Picture", std::string(kPictureTooLargeText)}));
            EXPECT_EQ(dialog().shown_values(),
                      (Json{{"path", "/tmp/typed.png"}, {"placement", "cell"}}));
        }
    }
}

TEST_F(InsertPicture, APickPushedFromAThreadLandsOnlyInTheCurrentSlot) {
    f.frames(2);
    // Browse… twice: the first slot is dropped and its late answer unread.
    dialog().picture_slot = std::make_shared<PictureSlot>();
    // The extra reference keeps the dropped slot alive, so the late thread still pushes into an
    // existing object.
    const std::shared_ptr<PictureSlot> old = dialog().picture_slot;
    dialog().picture_slot = std::make_shared<PictureSlot>();
    const std::shared_ptr<PictureSlot> current = dialog().picture_slot;
    std::thread late([old] { old->push(PicturePick{"late.png", "old"}); });
    std::thread answer([current] { current->push(PicturePick{"new.png", "abc"}); });
    // Both threads end before the next frame, so both answers are waiting and the result cannot
    // depend on which came first.
    late.join();
    answer.join();
    f.frames(2);
    EXPECT_EQ(dialog().shown_values()["alt"], "new.png");
    // This is the base64 of "abc"; the late answer "old" would have read "b2xk".
    EXPECT_EQ(dialog().shown_values()["base64"], "YWJj");
    EXPECT_FALSE(dialog().picture_slot);
}

// A picker that could not be shown turns the file line into the path box,
// with the reason; a cancelled one changes nothing. Either ends the wait.
TEST_F(InsertPicture, APickerThatDidNotShowAsksForTheTypedPath) {
    f.frames(2);
    dialog().picture_slot = std::make_shared<PictureSlot>();
    // An empty optional stands for a cancelled picker, an unexpected value for one that failed,
    // with the text to show.
    dialog().picture_slot->push(std::optional<PicturePick>());
    f.frames(2);
    EXPECT_FALSE(dialog().picture_slot);
    EXPECT_EQ(dialog().shown_values(), (Json{{"placement", "cell"}}));

    const std::string reason = "The file picker (zenity) could not start: No such file.";
    dialog().picture_slot = std::make_shared<PictureSlot>();
    dialog().picture_slot->push(std::unexpected(reason));
    f.frames(2);
    EXPECT_FALSE(dialog().picture_slot);
    EXPECT_EQ(dialog().shown_values()["reason"], reason);
    EXPECT_TRUE(f.widget_centre("field:path")) << "the typed path's box shows";
}

TEST_F(InsertPicture, OkOnAnotherSheetIsRefusedAndTheDialogStays) {
    f.frames(2);
    // With picture data present, OK has something to insert, so the refusal comes from the sheet.
    dialog().set_field("base64", "YWJj");
    f.run("home.insertSheet");
    f.frames(1);
    f.frame(key(toolkit::Key::Enter));
    f.settle();
    // The dialog must survive the refusal, or the chosen picture would be lost.
    ASSERT_TRUE(f.app.dialog);
    ASSERT_TRUE(f.app.message_box);
    EXPECT_EQ(f.app.message_box->text, kPictureOtherSheetText);
}

}  // namespace
}  // namespace calvix::ui::dialogs
