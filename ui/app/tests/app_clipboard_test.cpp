// Copy, cut and paste between the engine's own copy and the system
// clipboard: a fake desktop clipboard stands for the window system's.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/command_families/edit/clipboard.h"
#include "model/workbook.h"
#include "ui/app/tests/app_fixture.h"
#include "ui/host/clipboard_fetch.h"
#include "ui/host/log.h"

namespace calvix::ui::test {
namespace {

// The desktop clipboard: text, optional HTML, and whether it takes HTML.
struct FakeClipboard {
    std::optional<std::string> text, html;
    bool takes_html = false;
    int text_writes = 0;
};

struct ClipboardApp : AppFixture {
    std::shared_ptr<FakeClipboard> clip = std::make_shared<FakeClipboard>();

    ClipboardApp() {
        auto c = clip;
        app.hooks.clipboard_set_html = [c](const std::string& html,
                                           const std::string& text) -> std::optional<std::string> {
            if (!c->takes_html) return "no HTML here";
            c->html = html;
            c->text = text;
            return std::nullopt;
        };
        app.hooks.clipboard_get_html = [c] { return c->html; };
        app.hooks.clipboard_get_text = [c]() -> std::optional<std::string> {
            if (!c->text || c->text->empty()) return std::nullopt;
            return c->text;
        };
        context.set_clipboard([c] { return c->text; },
                              [c](const std::string& t) {
                                  c->text = t;
                                  c->html.reset();
                                  ++c->text_writes;
                              });
    }

    // Another program puts text on the clipboard.
    void outside(std::string text, std::optional<std::string> html = std::nullopt) {
        clip->text = std::move(text);
        clip->html = std::move(html);
    }

    model::CellPtr cell(std::uint32_t row, std::uint32_t col) {
        return (*app.engine->active_document())->workbook().sheet(0).cells().get(row, col);
    }
    std::string number_format(std::uint32_t row, std::uint32_t col) {
        model::CellPtr c = cell(row, col);
        if (!c) return "(no cell)";
        return std::string(
            (*app.engine->active_document())->workbook().styles->get(c->style).num_fmt.view());
    }
    void ctrl(Key k) {
        frame(key(k, Modifiers{.ctrl = true, .command = true}));
        settle();
    }
};

TEST(AppClipboard, CtrlCThenCtrlVPastesTheProgramsCopyWithFormats) {
    ClipboardApp f;
    // A relative formula: pasted as text it would arrive as its value 0.24.
    f.run("cell.set", Json{{"cell", "A1"}, {"value", "12%"}});
    f.run("cell.set", Json{{"cell", "B1"}, {"value", "=A1*2"}});
    f.run("cell.set", Json{{"cell", "A5"}, {"value", "3"}});
    f.select("B1");
    f.ctrl(Key::C);
    // The desktop takes no HTML: the text was copied through the toolkit.
    EXPECT_EQ(f.clip->text, "0.24\n");
    EXPECT_EQ(f.clip->text_writes, 1);
    f.select("B5");
    f.ctrl(Key::V);
    EXPECT_EQ(f.value("B5"), 6);  // =A5*2: the formula moved with the paste
    EXPECT_FALSE(f.app.message_box) << f.app.message_box->text;
}

TEST(AppClipboard, CopyPutsHtmlAndTextThroughTheHookWhenTheDesktopTakesIt) {
    ClipboardApp f;
    f.clip->takes_html = true;
    f.run("cell.set", Json{{"cell", "A1"}, {"value", "x"}});
    f.select("A1");
    f.app.copy_to_clipboard(f.context, "edit.copy");
    ASSERT_TRUE(f.clip->html);
    EXPECT_NE(f.clip->html->find("<table"), std::string::npos);
    EXPECT_EQ(f.clip->text, "x\n");
    EXPECT_EQ(f.clip->text_writes, 0);  // not through the toolkit as well
    EXPECT_FALSE(f.app.documents.copy_mark);
    EXPECT_FALSE(f.app.documents.cut_mark);
}

TEST(AppClipboard, RefusedHtmlLogsAWarningAndCopiesPlainText) {
    Logger* logger = init_logging();
    ASSERT_NE(logger, nullptr);
    logger->echo_to_stderr = false;
    ClipboardApp f;
    f.run("cell.set", Json{{"cell", "A1"}, {"value", "x"}});
    f.select("A1");
    f.app.copy_to_clipboard(f.context, "edit.copy");
    EXPECT_EQ(f.clip->text, "x\n");
    EXPECT_FALSE(f.clip->html);
    std::lock_guard lock(logger->mutex);
    const auto& lines = logger->sink.pending;
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
        return line.find("HTML clipboard unavailable; copying plain text: no HTML here") !=
               std::string::npos;
    }));
}

TEST(AppClipboard, AnotherProgramsTextPastesAsText) {
    ClipboardApp f;
    f.outside("left\tright\r\n");
    f.select("B2");
    f.ctrl(Key::V);
    EXPECT_EQ(f.value("B2"), "left");
    EXPECT_EQ(f.value("C2"), "right");
    // With HTML beside it, the HTML is handed over too (its numbers count).
    f.outside("12.5 kg\n", "<table><tr><td x:num=\"12.5\">12.5 kg</td></tr></table>");
    f.select("A5");
    f.app.paste();
    EXPECT_EQ(f.value("A5"), 12.5);
}

// Ctrl+V pastes what was read ahead of the key, HTML included, without
// asking the hooks' reads that would wait within the frame; a copy made
// after it is what the next paste sees.
TEST(AppClipboard, CtrlVPastesTheContentReadAheadOfTheKey) {
    ClipboardApp f;
    const std::string text = "12.5 kg\n";
    const std::string html = "<table><tr><td x:num=\"12.5\">12.5 kg</td></tr></table>";
    f.app.hooks.clipboard_fetch = [&] {
        auto fetch = std::make_shared<ClipboardFetch>(std::chrono::seconds(10));
        fetch->answer({text, html});
        return fetch;
    };
    int in_frame_reads = 0;
    f.app.hooks.clipboard_get_html = [&] {
        ++in_frame_reads;
        return std::optional<std::string>();
    };
    f.app.hooks.clipboard_get_text = [&] {
        ++in_frame_reads;
        return std::optional<std::string>();
    };
    // The frame's text, as the window's clipboard hands it to the toolkit.
    f.context.set_clipboard([&] { return f.app.clipboard_text(); },
                            [&](const std::string& t) { f.app.put_clipboard_text(t); });
    f.select("A5");
    f.ctrl(Key::V);
    EXPECT_EQ(f.value("A5"), 12.5);
    EXPECT_EQ(in_frame_reads, 0);

    f.run("cell.set", Json{{"cell", "B1"}, {"value", "own"}});
    f.select("B1");
    f.ctrl(Key::C);
    EXPECT_FALSE(f.app.paste_read.now);
    // Not the text read for the earlier paste.
    EXPECT_EQ(f.app.clipboard_text(), std::nullopt);
}

// Paste from the ribbon or a menu while another program is slow to answer:
// the frames go on, and the paste runs once the content is in, before the
// keys pressed meanwhile.
TEST(AppClipboard, APasteButtonWaitsForASlowOwnerWithoutHoldingTheFrame) {
    ClipboardApp f;
    auto fetch = std::make_shared<ClipboardFetch>(std::chrono::seconds(10));
    f.app.hooks.clipboard_fetch = [&] { return fetch; };
    f.select("A5");
    f.app.paste();
    EXPECT_EQ(f.value("A5"), Json());
    EXPECT_FALSE(f.app.message_box);
    f.frame({toolkit::TextEvent{"z"}});
    f.settle();
    EXPECT_EQ(f.value("A5"), Json());
    fetch->answer({"slow\n", std::nullopt});
    f.frame();
    f.settle();
    EXPECT_EQ(f.value("A5"), "slow");
    // The key typed meanwhile came after the paste: an edit of the cell.
    ASSERT_TRUE(f.app.cell_edit);
    EXPECT_EQ(f.app.cell_edit->text, "z");
}

TEST(AppClipboard, ControlChannelCopyLeavesTheClipboardAndMarksItsText) {
    ClipboardApp f;
    f.run("cell.set", Json{{"cell", "A1"}, {"value", "own"}});
    f.select("A1");
    f.outside("unrelated text");
    ASSERT_TRUE(f.app.try_command("edit.copy", Json::object()));
    EXPECT_EQ(f.clip->text, "unrelated text");
    EXPECT_EQ(f.app.documents.copy_mark, "unrelated text");
    // Paste with the clipboard unchanged: the engine's own copy.
    f.select("D4");
    f.app.paste();
    EXPECT_EQ(f.value("D4"), "own");
    // Changed since: the clipboard's text.
    f.outside("other");
    f.select("D5");
    f.app.paste();
    EXPECT_EQ(f.value("D5"), "other");
}

TEST(AppClipboard, EmptyClipboardPastesTheEnginesCopy) {
    ClipboardApp f;
    f.run("cell.set", Json{{"cell", "A1"}, {"value", "7"}});
    f.select("A1");
    f.run("edit.copy");
    f.outside("");
    f.select("B1");
    f.app.paste();
    EXPECT_EQ(f.value("B1"), 7);
}

TEST(AppClipboard, CutTextComingBackIsLeftToTheEngine) {
    ClipboardApp f;
    f.run("cell.set", Json{{"cell", "A1"}, {"value", "a"}});
    f.run("cell.set", Json{{"cell", "A2"}, {"value", "b"}});
    f.select("A1:A2");
    f.app.copy_to_clipboard(f.context, "edit.cut");
    EXPECT_EQ(f.app.documents.cut_mark, "a\nb\n");
    // The same text with Windows line endings and no final break counts as
    // the cut's: while the engine holds the cut, text and HTML are pasted.
    f.outside("a\r\nb");
    f.select("C1");
    f.app.paste_external("a\r\nb");
    EXPECT_EQ(f.value("C1"), "a");
    EXPECT_EQ(f.value("C2"), "b");
    EXPECT_TRUE(f.app.documents.cut_mark);
    // Once the engine holds no copy, the same text runs "edit.paste" with {}
    // and the engine answers (here: nothing to paste), the text is not pasted.
    engine::drop_engine_clipboard(*f.app.engine);
    f.select("E1");
    f.app.paste_external("a\nb\n");
    EXPECT_TRUE(f.value("E1").is_null() || f.value("E1") == Json(""));
    // Other text forgets the cut.
    f.app.paste_external("new");
    EXPECT_FALSE(f.app.documents.cut_mark);
    EXPECT_EQ(f.value("E1"), "new");
}

}  // namespace
}  // namespace calvix::ui::test
