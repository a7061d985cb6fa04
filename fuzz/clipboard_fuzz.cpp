// fuzz/clipboard_fuzz.cpp — pasting arbitrary text with an arbitrary HTML
// flavour: the input up to its first NUL byte is the text, the rest the HTML.
// Checks that the paste answers the text's shape, that the HTML grid keeps to
// the text's rows and columns, and that nothing crashes or hangs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/command_families/edit/clipboard_text.h"
#include "engine/command_families/edit/html_reader.h"
#include "engine/command_kit/run_command.h"
#include "engine/engine.h"
#include "fuzz/settled_input.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const calvix::fuzz::SettledInput settled;
    using namespace calvix::engine;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view text = input.substr(0, nul);
    const std::string_view html =
        nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    const TextShape shape = clipboard_text_shape(text);
    const HtmlGrid grid = parse_clipboard_html(html, shape.rows, shape.cols);
    std::uint64_t cells = 0;
    check(grid.size() <= shape.rows);
    for (const auto& row : grid) {
        check(row.size() <= shape.cols);
        cells += row.size();
    }
    check(cells <= kHtmlCellsMax);

    Engine engine;
    new_blank_workbook(engine);
    nlohmann::json params = {
        {"text", std::string(text)}, {"html", std::string(html)}, {"at", "B2"}};
    const auto pasted = run_command(engine, "edit.paste", params);
    if (pasted) {
        check((*pasted)["rows"] == shape.rows && (*pasted)["cols"] == shape.cols);
        // What was pasted copies and pastes back as the engine's own copy.
        if (shape.rows > 0 &&
            run_command(engine, "edit.copy", {{"range", "B2:D4"}, {"html", true}}))
            check(run_command(engine, "edit.paste", {{"at", "F6"}}).has_value());
    }
    return 0;
}
