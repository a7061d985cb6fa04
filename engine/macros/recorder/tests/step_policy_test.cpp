// The macro step policy: refusals that ignore parameters and trust, the file
// permission asked only for a non-null path, approval for untrusted macros.
#include "engine/macros/recorder/step_policy.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace calvix::engine {
namespace {

using nlohmann::json;
using Kind = StepPolicy::Kind;

// Each row is one call of macro_step_policy with the outcome and reason it must give. The rows
// also fix the precedence: a refusal comes first, then the file permission, then the approval. So
// "file.exportPdf" with a path gives NeedsFilePermission whether or not the macro is untrusted.
TEST(StepPolicy, Table) {
    const json path = {{"path", "/tmp/x"}};
    // The key is present but holds null, which must count the same as having no path at all.
    const json null_path = {{"path", nullptr}};
    const struct {
        // The dot belongs to the refused prefix: "app." is refused, while "app" passes on to the
        // trust test. Single commands differ within a family, as "file.save" is refused and
        // "file.properties" is not.
        std::string_view id;
        // A path in the parameters isn't enough by itself: "file.properties" carries one with
        // FileUse::None and is allowed.
        FileUse files;
        // Parameters may be something other than an object. The array ["path"] contains the word
        // but has no such key, so the picture step is allowed.
        json params;
        bool untrusted;
        Kind kind;
        // An allowed step must come with an empty reason.
        std::string_view reason;
    } cases[] = {
        {"edit.undo", FileUse::None, json::object(), false, Kind::Refused,
         "a macro is undone as one step after it runs"},
        {"view.hideWindow", FileUse::None, json::object(), false, Kind::Refused,
         "macros don't open, hide or show windows"},
        {"file.exportPdf", FileUse::Writes, path, false, Kind::NeedsFilePermission,
         "writes a file"},
        {"file.exportPdf", FileUse::Writes, path, true, Kind::NeedsFilePermission, "writes a file"},
        {"file.exportPdf", FileUse::Writes, null_path, false, Kind::Allowed, ""},
        {"file.exportPdf", FileUse::Writes, json::object(), true, Kind::NeedsApproval,
         "came with a workbook you opened"},
        {"file.properties", FileUse::None, path, false, Kind::Allowed, ""},
        {"file.save", FileUse::None, path, false, Kind::Refused,
         "macros don't open, save, close or create workbooks"},
        {"app.", FileUse::None, json::object(), false, Kind::Refused,
         "macros don't change the app"},
        {"app", FileUse::None, json::object(), true, Kind::NeedsApproval,
         "came with a workbook you opened"},
        {"window.close", FileUse::None, json::object(), false, Kind::Refused,
         "macros don't switch windows"},
        {"view.switchWindows", FileUse::None, json::object(), false, Kind::Allowed, ""},
        {"automate.runScript", FileUse::None, json::object(), false, Kind::Refused,
         "macros don't record or run scripts or other macros"},
        {"macro.run", FileUse::None, json::object(), false, Kind::Refused,
         "macros don't record or run other macros"},
        {"insert.picture", FileUse::Reads, path, false, Kind::NeedsFilePermission, "reads a file"},
        {"insert.picture", FileUse::Reads, json::array({"path"}), false, Kind::Allowed, ""},
        {"insert.picture", FileUse::Reads, null_path, true, Kind::NeedsApproval,
         "came with a workbook you opened"},
        {"home.bold", FileUse::None, json::object(), false, Kind::Allowed, ""},
    };
    for (const auto& c : cases) {
        const StepPolicy got = macro_step_policy(c.id, c.files, c.params, c.untrusted);
        // Several rows share an id, so the parameters are printed too, to tell which row failed.
        EXPECT_EQ(got.kind, c.kind) << c.id << " " << c.params.dump();
        EXPECT_EQ(got.reason, c.reason) << c.id;
    }
}

// Both halves are needed for true: the declared use must be Writes and the path must be non-null.
// A step that reads from a path doesn't count.
TEST(StepPolicy, WritesFile) {
    EXPECT_TRUE(step_writes_file(FileUse::Writes, {{"path", "a.pdf"}}));
    EXPECT_FALSE(step_writes_file(FileUse::None, {{"path", "a.json"}}));
    EXPECT_FALSE(step_writes_file(FileUse::Reads, {{"path", "a.csv"}}));
    EXPECT_FALSE(step_writes_file(FileUse::Writes, json::object()));
    EXPECT_FALSE(step_writes_file(FileUse::Writes, {{"path", nullptr}}));
}

}  // namespace
}  // namespace calvix::engine
