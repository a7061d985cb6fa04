// The macro step policy: refusals that ignore parameters and trust, the file
// permission asked only for a non-null path, approval for untrusted macros.
#include "engine/macros/recorder/step_policy.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace calvix::engine {
namespace {

using nlohmann::json;
using Kind = StepPolicy::Kind;

TEST(StepPolicy, Table) {
    const json path = {{"path", "/tmp/x"}};
    const json null_path = {{"path", nullptr}};
    const struct {
        std::string_view id;
        json params;
        bool untrusted;
        Kind kind;
        std::string_view reason;
    } cases[] = {
        {"edit.undo", json::object(), false, Kind::Refused,
         "a macro is undone as one step after it runs"},
        {"view.hideWindow", json::object(), false, Kind::Refused,
         "macros don't open, hide or show windows"},
        {"file.exportPdf", path, false, Kind::NeedsFilePermission, "writes a file"},
        {"file.exportPdf", path, true, Kind::NeedsFilePermission, "writes a file"},
        {"file.exportPdf", null_path, false, Kind::Allowed, ""},
        {"file.exportPdf", json::object(), true, Kind::NeedsApproval,
         "came with a workbook you opened"},
        {"file.properties", path, false, Kind::Allowed, ""},
        {"file.save", path, false, Kind::Refused,
         "macros don't open, save, close or create workbooks"},
        {"app.", json::object(), false, Kind::Refused, "macros don't change the app"},
        {"app", json::object(), true, Kind::NeedsApproval, "came with a workbook you opened"},
        {"window.close", json::object(), false, Kind::Refused, "macros don't switch windows"},
        {"view.switchWindows", json::object(), false, Kind::Allowed, ""},
        {"automate.runScript", json::object(), false, Kind::Refused,
         "macros don't record or run scripts or other macros"},
        {"macro.run", json::object(), false, Kind::Refused,
         "macros don't record or run other macros"},
        {"insert.picture", path, false, Kind::NeedsFilePermission, "reads a file"},
        {"insert.picture", json::array({"path"}), false, Kind::Allowed, ""},
        {"insert.picture", null_path, true, Kind::NeedsApproval, "came with a workbook you opened"},
        {"home.bold", json::object(), false, Kind::Allowed, ""},
    };
    for (const auto& c : cases) {
        const StepPolicy got = macro_step_policy(c.id, c.params, c.untrusted);
        EXPECT_EQ(got.kind, c.kind) << c.id << " " << c.params.dump();
        EXPECT_EQ(got.reason, c.reason) << c.id;
    }
}

TEST(StepPolicy, WritesFile) {
    EXPECT_TRUE(step_writes_file("file.print", {{"path", "a.pdf"}}));
    EXPECT_FALSE(step_writes_file("file.save", {{"path", "a.json"}}));
    EXPECT_FALSE(step_writes_file("file.print", json::object()));
    EXPECT_FALSE(step_writes_file("file.print", {{"path", nullptr}}));
}

}  // namespace
}  // namespace calvix::engine
