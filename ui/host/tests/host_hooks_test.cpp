// Tests of the desktop hooks' pure parts: dialog proposals and command
// lines, child environments, capturing a helper's answer, refusals.
#include "ui/host/host_hooks.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ui/host/file_pickers.h"
#include "ui/host/link_opener.h"
#include "ui/host/log.h"
#include "ui/host/panic_hook.h"
#include "ui/host/spawn_program.h"

namespace calvix::ui {
namespace {

// The proposal keeps the last component of the suggested path and lower-cases an extension the
// dialog can save. Another extension is replaced, so report.ods becomes report.xlsx, and a name
// with none gains .xlsx. An empty name, or a path ending in a slash, falls back to Book1. The
// leading dot of .hidden belongs to the stem. When the stem is not UTF-8 the name is given up but
// its extension still counts: bad\xFF.csv gives Book1.csv with the CSV filter first.
TEST(SaveDialog, ProposesStemAndExtensionWithThatFilterFirst) {
    struct Case {
        std::string_view suggested;
        std::string_view file_name;
        std::string_view first_filter;
    };
    const Case cases[] = {
        {"Budget.PDF", "Budget.pdf", "PDF (.pdf)"},
        {"Book2", "Book2.xlsx", "Workbook (.xlsx)"},
        {"report.ods", "report.xlsx", "Workbook (.xlsx)"},
        {"", "Book1.xlsx", "Workbook (.xlsx)"},
        {"/home/u/data.tar.csv", "data.tar.csv", "CSV UTF-8 (.csv)"},
        {".hidden", ".hidden.xlsx", "Workbook (.xlsx)"},
        {"page.Html", "page.html", "Web Page (.html)"},
        {"/home/u/", "Book1.xlsx", "Workbook (.xlsx)"},
        {"bad\xFF.csv", "Book1.csv", "CSV UTF-8 (.csv)"},
    };
    for (const Case& c : cases) {
        const SaveDialogSetup setup = save_dialog_setup(c.suggested);
        EXPECT_EQ(setup.file_name, c.file_name) << c.suggested;
        ASSERT_EQ(setup.filters.size(), 4u);
        EXPECT_EQ(setup.filters[0].label, c.first_filter) << c.suggested;
    }
    // The others keep their table order.
    const SaveDialogSetup pdf = save_dialog_setup("a.pdf");
    EXPECT_EQ(pdf.filters[1].label, "Workbook (.xlsx)");
    EXPECT_EQ(pdf.filters[2].label, "CSV UTF-8 (.csv)");
    EXPECT_EQ(pdf.filters[3].label, "Web Page (.html)");
}

TEST(FileDialogs, ZenityCommandLinesCarryTheFilters) {
    const auto open = zenity_open_arguments(workbook_open_filters());
    // Eight arguments are the program name, one more at index 1 that is not compared here, and six
    // filters at indexes 2 to 7.
    ASSERT_EQ(open.size(), 8u);
    EXPECT_EQ(open[0], "zenity");
    EXPECT_EQ(open[2],
              "--file-filter=Spreadsheets | *.xlsx *.xlsm *.xls *.xlsb *.ods *.csv *.tsv *.txt "
              "*.json");
    EXPECT_EQ(open[3], "--file-filter=Workbook | *.xlsx *.xlsm");
    EXPECT_EQ(open[4], "--file-filter=Legacy .xls Workbook (import) | *.xls");
    EXPECT_EQ(open[5], "--file-filter=Binary Workbook (data import) | *.xlsb");
    EXPECT_EQ(open[6], "--file-filter=OpenDocument Spreadsheet (data import) | *.ods");
    EXPECT_EQ(open[7], "--file-filter=CSV | *.csv");
    const auto save = zenity_save_arguments(save_dialog_setup("x.csv"));
    // The mode and the file name may stand at any index, but the last argument is pinned: x.csv
    // brings CSV to the front, and PDF stays at the end.
    EXPECT_NE(std::find(save.begin(), save.end(), "--save"), save.end());
    EXPECT_NE(std::find(save.begin(), save.end(), "--filename=x.csv"), save.end());
    EXPECT_EQ(save.back(), "--file-filter=PDF (.pdf) | *.pdf");
}

// Small command-line programs stand in for the picker, since an answer is just standard output
// plus an exit status. A cancel, bad bytes, empty output and a missing program come back as the
// same nullopt; run_picker is the call that tells a failure from a cancel.
TEST(FileDialogs, AnswerIsTheOneOutputLineWhenValid) {
    EXPECT_EQ(run_file_dialog({"printf", "/tmp/a b.json\n"}), "/tmp/a b.json");
    EXPECT_EQ(run_file_dialog({"false"}), std::nullopt);                   // cancelled
    EXPECT_EQ(run_file_dialog({"printf", "/tmp/\\377\n"}), std::nullopt);  // not UTF-8
    EXPECT_EQ(run_file_dialog({"printf", ""}), std::nullopt);
    EXPECT_EQ(run_file_dialog({"no-such-program-calvix"}), std::nullopt);
}

// A picker that never showed is told apart from one the user cancelled:
// the person reads what to do, the log the program and the system's reason.
TEST(FileDialogs, APickerThatCannotRunSaysWhy) {
    ASSERT_TRUE(init_logging());
    ::testing::internal::CaptureStderr();
    const auto missing = run_picker({"no-such-program-calvix"});
    const std::string logged = ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(),
              "No file picker is available on this desktop; type the file's path below.");
    EXPECT_NE(logged.find("The file picker (no-such-program-calvix) could not start: No such "
                          "file or directory."),
              std::string::npos)
        << logged;
    // The exit status tells an error from a cancel: 255 is reported as a failure, while the status
    // 1 of false below counts as a cancelled dialog.
    const auto broken = run_picker({"sh", "-c", "exit 255"});
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error(), "The file picker (sh) stopped with an error.");
    const auto cancelled = run_picker({"false"});
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(*cancelled, std::nullopt);
    EXPECT_EQ(run_picker({"printf", "/tmp/x.xlsx\n"}).value(), "/tmp/x.xlsx");
    // A name holding a line break is refused whole, never cut to a line.
    for (const char* answer : {"/tmp/a\nb.xlsx\n", "/tmp/a.xlsx\n\n", "/tmp/a\n/tmp/b"}) {
        SCOPED_TRACE(answer);
        // Just one closing line feed is taken off. The second answer therefore still ends in a
        // break after that, and the third has one between two paths.
        const auto two_lines = run_picker({"printf", answer});
        ASSERT_FALSE(two_lines);
        EXPECT_EQ(two_lines.error(),
                  "The file picker (printf) chose a name that holds a line break, which Tessary "
                  "can't use; rename the file or type its path.");
        EXPECT_EQ(run_file_dialog({"printf", answer}), std::nullopt);
    }
}

// The desktop's open and save pickers leave why they could not run for the
// App to take once.
TEST(FileDialogs, DesktopHooksReportAPickerThatCannotRun) {
    const char* old_path = std::getenv("PATH");
    const std::string kept = old_path ? old_path : "";
    ::setenv("PATH", "/nonexistent-calvix", 1);
    HostHooks hooks = desktop_host_hooks();
    // With PATH pointing nowhere no picker can start. The hook answers with the same nullopt as
    // for a cancel, so the reason has to be fetched separately.
    EXPECT_EQ(hooks.pick_save_path("Book1"), std::nullopt);
    ::setenv("PATH", kept.c_str(), 1);
    const auto failure = hooks.take_picker_failure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, kNoPickerMessage);
    EXPECT_EQ(hooks.take_picker_failure(), std::nullopt);
}

// Both variables are set in this process, and env prints what it was given. The second one shows
// that the rest of the environment still passes; without it an empty environment would also
// satisfy the check for the secret.
TEST(SpawnProgram, TheControlTokenIsNotInherited) {
    ::setenv("CALVIX_CONTROL_TOKEN", "secret", 1);
    ::setenv("CALVIX_SPAWN_TEST", "kept", 1);
    const auto env = run_and_capture({"env"});
    ::unsetenv("CALVIX_CONTROL_TOKEN");
    ::unsetenv("CALVIX_SPAWN_TEST");
    ASSERT_TRUE(env);
    EXPECT_EQ(env->out.find("secret"), std::string::npos);
    EXPECT_NE(env->out.find("CALVIX_SPAWN_TEST=kept"), std::string::npos);
    // Arguments reach the program as they are, with no shell in between.
    const auto echoed = run_and_capture({"printf", "%s", "$HOME; `id` *"});
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->out, "$HOME; `id` *");
    EXPECT_FALSE(spawn_detached({"no-such-program-calvix"}));
}

TEST(SpawnProgram, OutputIsCappedButTheProgramRunsToItsEnd) {
    // Of 100000 bytes the first 1000 are kept, but the rest must still be read. Closing the pipe
    // at the cap would make head fail on its next write, and the status below would not be 0.
    const auto out = run_and_capture({"head", "-c", "100000", "/dev/zero"}, 1000);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->out.size(), 1000u);
    EXPECT_EQ(out->exit_status, 0);
}

TEST(HostMessages, RefusedLinksAndInternalErrors) {
    EXPECT_EQ(refused_link_message("Sheet2!A1"),
              "refused to open \"Sheet2!A1\": only http, https and mailto links are opened");
    // Quotes and line feeds in the link are escaped, so the refused text stays on one line and its
    // end is clear.
    EXPECT_EQ(refused_link_message("a\"b\n"),
              "refused to open \"a\\\"b\\n\": only http, https and mailto links are opened");
    EXPECT_EQ(internal_error_fallback_line("boom"), "tessary: internal error: boom\n");
}

}  // namespace
}  // namespace calvix::ui
