// ui/control/cell_get_reply.cpp — "cell.get" written as reply text.
#include "ui/control/cell_get_reply.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/command_families/command_ids.h"
#include "engine/command_families/query/cell_record.h"
#include "mcp/reply_text.h"
#include "ui/app_state/control_context.h"
#include "ui/app_state/control_state.h"
#include "ui/control/style_texts.h"

namespace calvix::ui::control {

namespace {

// The record as JSON text, members written as they come (in key order, as
// the record gives them).
class CellRecordText final : public engine::CellRecordWriter {
  public:
    CellRecordText(mcp::ReplyText& out, StyleTexts& styles) : out_(out), styles_(styles) {}

    void null(std::string_view key) override {
        put_key(key);
        out_.put("null");
    }
    void text(std::string_view key, std::string_view value) override {
        put_key(key);
        out_.put_string(value);
    }
    void json(std::string_view key, Json value) override {
        put_key(key);
        out_.put_json(value);
    }
    void style(std::string_view key, const model::Style& style) override {
        put_key(key);
        // The style's text is already JSON, so it goes in as it is; put_string would quote it as a
        // string.
        out_.put(styles_.text_of(style));
    }
    // The opening brace is written with the first key, so a record without members still needs
    // both braces here.
    void finish() { out_.put(first_ ? "{}" : "}"); }

  private:
    void put_key(std::string_view key) {
        // Two null members "a" and "b" come out as {"a":null,"b":null}: the first key opens the
        // object, later ones follow a comma.
        out_.put(first_ ? '{' : ',');
        first_ = false;
        out_.put_string(key);
        out_.put(':');
    }

    mcp::ReplyText& out_;
    StyleTexts& styles_;
    bool first_ = true;
};

}  // namespace

ControlOutcome run_cell_get(MethodCall& call) {
    ControlState& state = call.control.state;
    // Made on the first call and kept in the channel's state, so later calls reuse the texts.
    if (!state.style_texts) state.style_texts = std::make_shared<StyleTexts>();
    mcp::ReplyText out;
    StyleTexts& styles = *state.style_texts;
    const engine::CommandHandler body =
        [&out, &styles](engine::Engine& engine, const Json& params) -> engine::CommandResult {
        CellRecordText record(out, styles);
        // A failure midway can leave an unfinished object in `out`; the error return below never
        // takes that text.
        if (auto written = engine::write_cell_record(engine, params, record); !written)
            return std::unexpected(written.error());
        record.finish();
        // The query road expects a value, but the reply is already in `out`, so an empty one is
        // returned.
        return Json();
    };
    MethodResult result =
        run_control_query_with(call.control, engine::command_ids::kCellGet, call.params, body);
    if (!result) return control_error_reply(result.error());
    return WrittenResult(out.take());
}

}  // namespace calvix::ui::control
