// ui/control/tests/value_replies_test.cpp — the replies that carry many
// values (the Name Manager, Evaluate Formula's steps, "sheet.read", the error
// report) written from their flat rows, in the very bytes the channel wrote
// when they were still built as JSON trees: data/value_replies.txt holds
// those lines, written then for the requests of reply_fixture.h, errors
// among them (the error report's line is written out here). The JSON trees
// these commands still answer run_command with write the same bytes too.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/command_kit/flat_reply.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "mcp/control_json.h"
#include "test_support/test_paths.h"
#include "ui/app/app.h"
#include "ui/control/app_control.h"
#include "ui/control/control_dispatch.h"
#include "ui/control/control_wire.h"
#include "ui/control/flat_reply_text.h"
#include "ui/control/tests/reply_fixture.h"
#include "ui/toolkit/context.h"

namespace calvix::ui::control {
namespace {

std::vector<std::string> expected_lines() {
    std::ifstream in(std::string(calvix::test_paths::test_data()) + "/value_replies.txt",
                     std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

class ValueReplies : public ::testing::Test {
  protected:
    ValueReplies() : app(std::make_unique<engine::Engine>(), HostHooks{}) {
        app.engine->add_document(
            engine::Document(testing::value_reply_workbook(), "Book1", std::nullopt, false));
        app.sync_window_state();
    }

    // The reply line the channel writes for a request line; a success is
    // written from the command's rows, without its tree.
    std::string served(const std::string& line) {
        LineOutcome outcome = read_request_line(line);
        auto& request = std::get<ParsedRequest>(outcome);
        ControlOutcome reply = on_app_control(app, [&](const ControlContext& control) {
            return handle_control_request(control, request.method, request.params, context);
        });
        const bool ok =
            !std::holds_alternative<Json>(reply) || std::get<Json>(reply).value("ok", true);
        EXPECT_EQ(std::holds_alternative<WrittenResult>(reply), ok) << line;
        return reply_line(reply_of(std::move(reply)), std::move(request.id));
    }
    // The same reply made of the command's JSON tree, as run_command answers.
    std::string from_tree(const std::string& line) {
        const Json request = Json::parse(line);
        std::string id = request["method"];
        Json params = request["params"];
        if (id == "command") {
            id = params["command"];
            params = params.value("params", Json::object());
        }
        auto result = engine::run_command(*app.engine, id, params);
        Json reply = result ? control_ok_reply(std::move(*result))
                            : control_error_reply(result.error().text());
        reply["id"] = request["id"];
        return mcp::serialise_reply(reply);
    }

    toolkit::Context context;
    App app;
};

// Each stored line, written from the rows and from the tree.
TEST_F(ValueReplies, WrittenFromRowsInTheBytesOfTheTrees) {
    const std::vector<std::string> want = expected_lines();
    const std::vector<std::string> requests = testing::value_reply_requests();
    ASSERT_EQ(want.size(), requests.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(served(requests[i]), want[i]) << requests[i];
        EXPECT_EQ(from_tree(requests[i]), want[i]) << requests[i];
    }
}

// The error report against its line written out by hand: the fixture's
// three error values, none a formula's, and no cycle.
TEST_F(ValueReplies, ErrorReportWrittenFromRows) {
    const std::string want = R"j({"id":16,"ok":true,"result":{"circular":[],"errors":[)j"
                             R"j({"cell":"C3","error":"#DIV/0!","formula":null,"sheet":"Sheet1"},)j"
                             R"j({"cell":"C4","error":"#N/A","formula":null,"sheet":"Sheet1"},)j"
                             R"j({"cell":"C5","error":"#REF!","formula":null,"sheet":"Sheet1"}]}})j"
                             "\n";
    for (const char* line :
         {R"j({"id":16,"method":"formulas.errorChecking","params":{}})j",
          R"j({"id":16,"method":"command","params":{"command":"formulas.errorChecking"}})j"}) {
        EXPECT_EQ(served(line), want) << line;
        EXPECT_EQ(from_tree(line), want) << line;
    }
}

// The shapes the fixture lacks: records without keys, an empty object, a
// JSON part with a text that is not UTF-8; the text and the tree agree.
TEST(FlatReplyText, EveryPartAsItsTree) {
    engine::ValueRecords none;
    engine::ValueRecords two{
        {"a", "b"},
        {Value::number(-0.0), Value(), Value::boolean(true), Value::error(ErrorKind::Num)}};
    const std::vector<engine::FlatReply> replies = [&] {
        std::vector<engine::FlatReply> out;
        out.push_back(engine::FlatReply::of(none));
        out.push_back(engine::FlatReply::of(two));
        out.push_back(engine::FlatReply::of(Value::number(1e-300)));
        out.push_back(engine::FlatReply::of(
            Value::from_array(*Array::from_vec(1, 2, {Value::text_from_str("\x7F"), Value()}))));
        out.push_back(engine::FlatReply::object());
        engine::FlatReply every = engine::FlatReply::object();
        every.add("json", JsonValue(Json{{"n", 5}, {"s", "\xE2\x82"}}));
        every.add("rows", two);
        every.add("text", Value::text_from_str("\"\\\x1F"));
        out.push_back(std::move(every));
        return out;
    }();
    for (const engine::FlatReply& reply : replies) {
        const Json tree = engine::flat_reply_json(reply);
        std::string line = mcp::serialise_reply(tree);
        line.pop_back();
        EXPECT_EQ(flat_reply_text(reply), line) << tree.dump();
    }
}

}  // namespace
}  // namespace calvix::ui::control
