// The word after a command whose work is out of sight.
#include "ui/app_state/action_notes.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace calvix::ui {
namespace {

using Json = nlohmann::json;

TEST(ActionNote, RemoveDuplicatesCountsWhatWentAndWhatStays) {
    const struct {
        Json reply;
        const char* note;
    } cases[] = {
        {Json{{"removed", 2}, {"remaining", 3}}, "Removed 2 duplicate rows; 3 unique rows remain."},
        {Json{{"removed", 1}, {"remaining", 1}}, "Removed 1 duplicate row; 1 unique row remains."},
        {Json{{"removed", 0}, {"remaining", 4}}, "No duplicate rows found; 4 unique rows remain."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(action_note("data.removeDuplicates", c.reply), c.note) << c.reply.dump();
    // A reply that does not carry the counts says nothing.
    EXPECT_FALSE(action_note("data.removeDuplicates", Json{{"removed", 2}}));
    EXPECT_FALSE(action_note("data.removeDuplicates", Json()));
}

TEST(ActionNote, AnExportSaysWhereItsFileWent) {
    EXPECT_EQ(action_note("file.exportPdf", Json{{"path", "/tmp/Book1.pdf"}, {"pages", 1}}),
              "Exported as PDF to /tmp/Book1.pdf");
    // Bytes handed back to the caller went nowhere to tell of.
    EXPECT_FALSE(action_note("file.exportPdf", Json{{"base64", "JVBE"}, {"pages", 1}}));
    EXPECT_FALSE(action_note("file.print", Json{{"path", "/tmp/Book1.pdf"}}));
}

}  // namespace
}  // namespace calvix::ui
