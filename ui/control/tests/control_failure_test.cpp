// ui/control/tests/control_failure_test.cpp — what a control request whose
// handling threw answers: memory running out, wherever it was thrown, gives
// the memory message naming the command; anything else an internal error.
#include "ui/control/control_failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

namespace calvix::ui::control {
namespace {

using Json = nlohmann::json;

// Throws one exception for each case and compares the reply built from it with the expected text,
// covering both the choice of message and the name it quotes. The reply is built while the
// exception is still being handled, since control_failure_reply is passed only the method and the
// params. A `fail` that throws nothing gives a null Json, which cannot pass as a reply.
Json reply_to(const std::function<void()>& fail, std::string_view method, const Json& params) {
    try {
        fail();
    } catch (...) {
        return control_failure_reply(method, params);
    }
    return Json();
}

std::string memory_message(const std::string& id) {
    return "There is not enough memory to finish `" + id +
           "`; the workbook was kept as it was. Close other workbooks or programs and try again.";
}

TEST(ControlFailureReply, MemoryRunningOutGivesTheMemoryMessage) {
    const Json paste = {{"command", "edit.pasteSpecial"}, {"params", Json::object()}};
    struct Case {
        std::function<void()> fail;
        const char* method;
        Json params;
        std::string error;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "command", paste, memory_message("edit.pasteSpecial")},
        {[] { throw std::bad_array_new_length(); }, "command", paste,
         memory_message("edit.pasteSpecial")},
        {[] {
             // The same exception type with io_error gets an internal error below, so the error
             // code decides, not the type.
             throw std::system_error(
                 std::make_error_code(std::errc::resource_unavailable_try_again));
         },
         "command", paste, memory_message("edit.pasteSpecial")},
        // A request that names no command is named by its method.
        {[] { throw std::bad_alloc(); }, "ui.inspect", Json::object(),
         memory_message("ui.inspect")},
        {[] { throw std::bad_alloc(); }, "command", Json{{"command", 7}},
         memory_message("command")},
        {[] { throw std::bad_alloc(); }, "engine.execute", Json{{"id", "edit.paste"}},
         memory_message("edit.paste")},
        {[] { throw std::runtime_error("bad state"); }, "command", paste,
         "internal error in `command`: bad state"},
        {[] { throw std::system_error(std::make_error_code(std::errc::io_error), "disk"); },
         "ui.screenshot", Json::object(), ""},
    };
    for (const Case& c : cases) {
        const Json reply = reply_to(c.fail, c.method, c.params);
        SCOPED_TRACE(reply.dump());
        // The default is true, so a reply without `ok` fails here too.
        EXPECT_FALSE(reply.value("ok", true));
        const std::string error = reply.value("error", "");
        // An empty expected text marks the case whose message ends in the standard library's own
        // wording for the error code; only its start is compared, as rfind from position 0 gives 0
        // just for a matching prefix.
        if (c.error.empty())
            EXPECT_EQ(error.rfind("internal error in `ui.screenshot`: disk", 0), 0u);
        else
            EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace calvix::ui::control
