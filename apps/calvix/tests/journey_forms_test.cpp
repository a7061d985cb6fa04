// apps/calvix/tests/journey_forms_test.cpp — journeys through the generic
// form dialogs: opened from the ribbon, typed into key by key, confirmed by
// Enter or by OK, dismissed by Esc or by Cancel; and through the prompts the
// program's own flows open: the password of an encrypted workbook opened from
// the File view, and the save prompt of a changed workbook being closed.
#if CALVIX_TEST_X11
#include <fstream>
#include <sstream>

#include "apps/calvix/tests/journey.h"
#include "formats/cfb/cfb_builder.h"

namespace calvix::app {
namespace {

using testing::Json;
namespace fs = std::filesystem;

class FormJourney : public testing::Journey {};

// A password typed key by key is the password set: the whole of it, not
// its first character.
TEST_F(FormJourney, ProtectSheetKeepsEveryKeyOfThePassword) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Review"));
    ASSERT_TRUE(click("ribbon:Protect Sheet"));
    ASSERT_TRUE(wait_dialog("protectSheet"));
    ASSERT_TRUE(wait_widget("check:showPassword"));
    type("pw12");
    EXPECT_EQ(dialog_value("password"), "********");
    ASSERT_TRUE(click("check:showPassword"));
    keep_screenshot("shown");
    press("Return");
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_FALSE(command("review.unprotectSheet", {{"password", "p"}}).value("ok", false));
    EXPECT_TRUE(command("review.unprotectSheet", {{"password", "pw12"}}).value("ok", false));
}

// A password of capitals, a blank and a sign typed key by key into Protect
// Sheet locks the sheet until the same keys are typed into Unprotect Sheet;
// none of its shorter beginnings unlocks it.
TEST_F(FormJourney, AProtectSheetPasswordUnlocksWithItsWholeTextAndNoShorterOne) {
    const std::string password = "Key 7!x";
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Review"));
    ASSERT_TRUE(click("ribbon:Protect Sheet"));
    ASSERT_TRUE(wait_dialog("protectSheet"));
    ASSERT_TRUE(wait_widget("check:showPassword"));
    type(password);
    press("Return");
    ASSERT_TRUE(wait_dialog(""));
    const auto editable = [&] {
        return command("cell.set", {{"cell", "A1"}, {"input", "1"}}).value("ok", false);
    };
    EXPECT_FALSE(editable());
    for (std::size_t n = 0; n < password.size(); ++n) {
        EXPECT_FALSE(command("review.unprotectSheet", {{"password", password.substr(0, n)}})
                         .value("ok", false))
            << n;
        EXPECT_FALSE(editable()) << n;
    }
    ASSERT_TRUE(click("ribbon:Protect Sheet"));
    ASSERT_TRUE(wait_dialog("unprotectSheet"));
    ASSERT_TRUE(wait_widget("field:password"));
    ASSERT_TRUE(click("field:password"));
    type(password);
    press("Return");
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_TRUE(editable());
}

// The editing keys of a text box work inside a dialog's field.
TEST_F(FormJourney, DefineNameTakesTheEditingKeys) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Formulas"));
    ASSERT_TRUE(click("ribbon:Define Name"));
    ASSERT_TRUE(wait_dialog("defineName"));
    ASSERT_TRUE(wait_widget("field:name"));
    type("otal");
    press("Home");
    type("T");
    press("End");
    type("xy");
    press("BackSpace");
    press("BackSpace");
    EXPECT_EQ(dialog_value("name"), "Total");
    press("ctrl+a");
    type("Sum");
    EXPECT_EQ(dialog_value("name"), "Sum");
    press("ctrl+z");
    EXPECT_NE(dialog_value("name"), "Sum");
    press("ctrl+a");
    type("Rate");
    ASSERT_TRUE(click("button:OK"));
    ASSERT_TRUE(wait_dialog(""));
    const Json names = command("formulas.nameManager");
    EXPECT_NE(names.dump().find("\"Rate\""), std::string::npos) << names.dump();
}

// Esc and Cancel close a form and change nothing.
TEST_F(FormJourney, EscAndCancelLeaveTheWorkbookAlone) {
    ASSERT_TRUE(begin());
    ASSERT_TRUE(click("tab:Formulas"));
    ASSERT_TRUE(click("ribbon:Define Name"));
    ASSERT_TRUE(wait_dialog("defineName"));
    type("Gone");
    press("Escape");
    ASSERT_TRUE(wait_dialog(""));
    ASSERT_TRUE(click("ribbon:Define Name"));
    ASSERT_TRUE(wait_dialog("defineName"));
    type("Away");
    ASSERT_TRUE(click("button:Cancel"));
    ASSERT_TRUE(wait_dialog(""));
    const std::string names = command("formulas.nameManager").dump();
    EXPECT_EQ(names.find("Gone"), std::string::npos) << names;
    EXPECT_EQ(names.find("Away"), std::string::npos) << names;
}

class PromptJourney : public testing::Journey {
  protected:
    // The reader's encrypted fixture as a whole file: a compound file of
    // its encryption info and encrypted package. Its password is not ASCII,
    // so no journey types the right one.
    fs::path encrypted_workbook() {
        std::string streams[2];
        for (int i = 0; i < 2; ++i) {
            std::ifstream in(std::string(calvix::test_paths::source_root()) +
                                 "/formats/encrypted/tests/data/agile_sha512_aes256" +
                                 (i == 0 ? ".info" : ".package"),
                             std::ios::binary);
            EXPECT_TRUE(in);
            std::ostringstream out;
            out << in.rdbuf();
            streams[i] = out.str();
        }
        const fs::path path = home_ / "locked.xlsx";
        std::ofstream(path, std::ios::binary)
            << xlsx::cfb_builder::build(
                   {{"EncryptionInfo", streams[0]}, {"EncryptedPackage", streams[1]}})
                   .bytes;
        return path;
    }
    // Opens `path` from the File view's Open page through the typed-path box
    // (the program starts without a file picker), key by key.
    bool open_typed(const fs::path& path) {
        if (!click("tab:File") || !click("file:Open") || !click("file:Browse\u2026")) return false;
        if (!wait_dialog("filePath") || !wait_widget("field:path")) return false;
        type(path.string());
        press("Return");
        return true;
    }
    // Waits until a message box is shown (`shown`) or none is.
    Json wait_message(bool shown) {
        return until([&] { return inspect(); },
                     [&](const Json& s) { return s["message"].is_null() != shown; })["message"];
    }
};

// The prompt names the file; a wrong password typed key by key and entered
// is refused with a message, and the prompt stays with its box emptied for
// the next try; Esc then closes it with nothing opened.
TEST_F(PromptJourney, AWrongPasswordIsRefusedAndThePromptStaysEmptiedUntilEsc) {
    stand_in_file_picker();
    ASSERT_TRUE(begin());
    const fs::path locked = encrypted_workbook();
    ASSERT_TRUE(open_typed(locked));
    ASSERT_TRUE(wait_dialog("openPassword")) << inspect().dump();
    const Json prompt = dialog();
    EXPECT_EQ(prompt["title"], "Password");
    EXPECT_EQ(prompt["values"]["path"], locked.string());
    ASSERT_TRUE(wait_widget("field:password"));
    keep_screenshot("password_prompt");
    type("guess");
    EXPECT_EQ(dialog_value("password"), "********");
    press("Return");
    const Json refused = wait_message(true);
    ASSERT_TRUE(refused.is_object()) << inspect().dump();
    EXPECT_EQ(refused["title"], "Password");
    EXPECT_EQ(refused["text"],
              "The password is incorrect. Check that Caps Lock is off and try again.");
    press("Return");
    EXPECT_TRUE(wait_message(false).is_null());
    ASSERT_TRUE(wait_dialog("openPassword"));
    EXPECT_EQ(dialog_value("password"), "");
    press("Escape");
    ASSERT_TRUE(wait_dialog(""));
    EXPECT_EQ(inspect()["documents"].size(), 1u);
}

// Cancel closes the prompt, whatever was typed.
TEST_F(PromptJourney, CancelClosesThePasswordPrompt) {
    stand_in_file_picker();
    ASSERT_TRUE(begin());
    ASSERT_TRUE(open_typed(encrypted_workbook()));
    ASSERT_TRUE(wait_dialog("openPassword")) << inspect().dump();
    ASSERT_TRUE(wait_widget("field:password"));
    type("half");
    ASSERT_TRUE(click("button:Cancel"));
    ASSERT_TRUE(wait_dialog("")) << inspect()["dialog"].dump() << inspect()["backstage"].dump();
    EXPECT_TRUE(inspect()["message"].is_null());
    EXPECT_EQ(inspect()["documents"].size(), 1u);
}

// Closing a changed workbook by its keys asks whether to save it, naming
// it; Esc keeps the workbook open with its change.
TEST_F(PromptJourney, TheSavePromptNamesTheWorkbookAndEscKeepsIt) {
    ASSERT_TRUE(begin());
    type("41");
    press("Return");
    press("ctrl+w");
    ASSERT_TRUE(wait_dialog("saveChanges")) << inspect().dump();
    const Json prompt = dialog();
    EXPECT_EQ(prompt["title"], "Save Changes?");
    EXPECT_EQ(prompt["values"]["title"], "Book1");
    keep_screenshot("save_prompt");
    press("Escape");
    ASSERT_TRUE(wait_dialog(""));
    const Json after = inspect();
    ASSERT_EQ(after["documents"].size(), 1u) << after.dump();
    EXPECT_EQ(after["documents"][0]["dirty"], true);
    EXPECT_EQ(cell("A1"), 41.0);
}

}  // namespace
}  // namespace calvix::app
#endif
