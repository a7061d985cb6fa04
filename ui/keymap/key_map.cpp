// ui/keymap/key_map.cpp — the grid's shortcut table.
#include "ui/keymap/key_map.h"

#include <array>

#include "engine/cmd/command_ids.h"
#include "ui/ui_command_ids.h"

namespace calvix::ui::keymap {

namespace {

using toolkit::Key;
using Json = nlohmann::json;

// Which of Ctrl and Alt a row wants.
enum class Mod : std::uint8_t { None, Ctrl, Alt, CtrlAlt };
// Whether a row wants Shift.
enum class Shift : std::uint8_t { No, Yes, Any };

enum class Kind : std::uint8_t {
    Command,
    Dialog,
    NumberFormat,
    Borders,
    InsertTime,
    FormulaFromAbove,
    ValueFromAbove,
    SelectToSheetStart,
    SelectToLastCell,
    SelectToRowStart,
    PageRight,
    PageLeft,
    ContextMenu,
    OpenDropDown,
    Zoom,
};

struct Row {
    Key key;
    Mod mod;
    Shift shift;
    Kind kind;
    // The command id, dialog name, format code or border preset.
    std::string_view id = {};
    // The parameters as JSON text (commands and dialogs).
    std::string_view params = {};
    std::int32_t step = 0;
};

constexpr Key function_key(int n) {
    return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
}

constexpr std::array kRows{
    Row{Key::Num1, Mod::Ctrl, Shift::Yes, Kind::NumberFormat, "#,##0.00"},
    Row{Key::Num2, Mod::Ctrl, Shift::Yes, Kind::NumberFormat, "h:mm AM/PM"},
    Row{Key::Num3, Mod::Ctrl, Shift::Yes, Kind::NumberFormat, "d-mmm-yy"},
    Row{Key::Num4, Mod::Ctrl, Shift::Yes, Kind::NumberFormat, "$#,##0.00_);($#,##0.00)"},
    Row{Key::Num5, Mod::Ctrl, Shift::Yes, Kind::NumberFormat, "0%"},
    Row{Key::Num6, Mod::Ctrl, Shift::Yes, Kind::NumberFormat, "0.00E+00"},
    Row{Key::Backtick, Mod::Ctrl, Shift::Yes, Kind::Command, engine::command_ids::kHomeNumberFormat,
        R"({"format":"General"})"},
    Row{Key::Num7, Mod::Ctrl, Shift::Yes, Kind::Borders, "outside"},
    Row{Key::Minus, Mod::Ctrl, Shift::Yes, Kind::Borders, "none"},
    Row{Key::Num2, Mod::Ctrl, Shift::No, Kind::Command, engine::command_ids::kHomeBold},
    Row{Key::Num3, Mod::Ctrl, Shift::No, Kind::Command, engine::command_ids::kHomeItalic},
    Row{Key::Num4, Mod::Ctrl, Shift::No, Kind::Command, engine::command_ids::kHomeUnderline},
    Row{Key::Num5, Mod::Ctrl, Shift::No, Kind::Command, engine::command_ids::kHomeStrikethrough},
    Row{Key::Num6, Mod::Ctrl, Shift::No, Kind::Command, engine::command_ids::kViewShowObjects},
    Row{Key::Num8, Mod::Ctrl, Shift::Yes, Kind::Command,
        engine::command_ids::kSelectionCurrentRegion},
    Row{Key::Comma, Mod::Ctrl, Shift::Yes, Kind::Command,
        engine::command_ids::kHomeDecreaseFontSize},
    Row{Key::Period, Mod::Ctrl, Shift::Yes, Kind::Command,
        engine::command_ids::kHomeIncreaseFontSize},
    Row{Key::OpenBracket, Mod::Ctrl, Shift::No, Kind::Command,
        engine::command_ids::kFormulasSelectPrecedents},
    Row{Key::OpenBracket, Mod::Ctrl, Shift::Yes, Kind::Command,
        engine::command_ids::kFormulasSelectPrecedents, R"({"all":true})"},
    Row{Key::CloseBracket, Mod::Ctrl, Shift::No, Kind::Command,
        engine::command_ids::kFormulasSelectDependents},
    Row{Key::CloseBracket, Mod::Ctrl, Shift::Yes, Kind::Command,
        engine::command_ids::kFormulasSelectDependents, R"({"all":true})"},
    Row{Key::Space, Mod::None, Shift::Yes, Kind::Command, engine::command_ids::kSelectionRow},
    Row{Key::Space, Mod::Ctrl, Shift::No, Kind::Command, engine::command_ids::kSelectionColumn},
    Row{Key::Space, Mod::Ctrl, Shift::Yes, Kind::Command, engine::command_ids::kEditSelectAll},
    Row{Key::ArrowRight, Mod::Alt, Shift::Yes, Kind::Command, engine::command_ids::kDataGroup},
    Row{Key::ArrowLeft, Mod::Alt, Shift::Yes, Kind::Command, engine::command_ids::kDataUngroup},
    Row{Key::L, Mod::Ctrl, Shift::No, Kind::Command, engine::command_ids::kInsertTable},
    Row{Key::L, Mod::Ctrl, Shift::Yes, Kind::Command, engine::command_ids::kDataFilter},
    Row{Key::P, Mod::Ctrl, Shift::No, Kind::Command, engine::command_ids::kFilePrint},
    Row{Key::U, Mod::Ctrl, Shift::Yes, Kind::Command, ui_command_ids::kViewExpandFormulaBar},
    Row{function_key(1), Mod::Ctrl, Shift::No, Kind::Command, ui_command_ids::kViewCollapseRibbon},
    Row{Key::Equals, Mod::Alt, Shift::No, Kind::Command, engine::command_ids::kFormulasAutoSum},
    Row{function_key(1), Mod::Alt, Shift::No, Kind::Command, engine::command_ids::kInsertChart},
    Row{function_key(1), Mod::Alt, Shift::Yes, Kind::Command,
        engine::command_ids::kHomeInsertSheet},
    Row{function_key(11), Mod::None, Shift::Yes, Kind::Command,
        engine::command_ids::kHomeInsertSheet},
    Row{function_key(3), Mod::Ctrl, Shift::Yes, Kind::Command,
        engine::command_ids::kFormulasCreateFromSelection},
    Row{function_key(4), Mod::Ctrl, Shift::No, Kind::Command, engine::command_ids::kFileClose},
    Row{function_key(9), Mod::None, Shift::Yes, Kind::Command,
        engine::command_ids::kFormulasCalculateSheet},
    Row{function_key(9), Mod::CtrlAlt, Shift::Any, Kind::Command,
        engine::command_ids::kFormulasCalculateNow},
    Row{function_key(12), Mod::None, Shift::No, Kind::Command, engine::command_ids::kFileSaveAs},
    Row{Key::F, Mod::Ctrl, Shift::Yes, Kind::Dialog, "formatCells", R"({"tab":"Font"})"},
    Row{Key::G, Mod::Ctrl, Shift::Yes, Kind::Dialog, "statistics"},
    Row{Key::V, Mod::CtrlAlt, Shift::Any, Kind::Dialog, "pasteSpecial"},
    Row{function_key(2), Mod::None, Shift::Yes, Kind::Dialog, "comment", R"({"threaded":false})"},
    Row{function_key(2), Mod::Ctrl, Shift::Yes, Kind::Dialog, "comment", R"({"threaded":true})"},
    Row{function_key(3), Mod::None, Shift::No, Kind::Dialog, "pasteName", R"({"shortcut":true})"},
    Row{function_key(3), Mod::None, Shift::Yes, Kind::Dialog, "insertFunction"},
    Row{function_key(3), Mod::Ctrl, Shift::No, Kind::Dialog, "nameManager"},
    Row{function_key(5), Mod::None, Shift::No, Kind::Dialog, "goTo"},
    Row{function_key(5), Mod::None, Shift::Yes, Kind::Dialog, "find"},
    Row{function_key(7), Mod::None, Shift::No, Kind::Dialog, "spelling"},
    Row{function_key(10), Mod::Alt, Shift::Yes, Kind::Dialog, "errorChecking"},
    Row{Key::Semicolon, Mod::Ctrl, Shift::Yes, Kind::InsertTime},
    Row{Key::Quote, Mod::Ctrl, Shift::No, Kind::FormulaFromAbove},
    Row{Key::Quote, Mod::Ctrl, Shift::Yes, Kind::ValueFromAbove},
    Row{Key::Home, Mod::Ctrl, Shift::Yes, Kind::SelectToSheetStart},
    Row{Key::End, Mod::Ctrl, Shift::Yes, Kind::SelectToLastCell},
    Row{Key::Home, Mod::None, Shift::Yes, Kind::SelectToRowStart},
    Row{Key::PageDown, Mod::Alt, Shift::Any, Kind::PageRight},
    Row{Key::PageUp, Mod::Alt, Shift::Any, Kind::PageLeft},
    Row{function_key(10), Mod::None, Shift::Yes, Kind::ContextMenu},
    Row{Key::ArrowDown, Mod::Alt, Shift::No, Kind::OpenDropDown},
    Row{Key::Equals, Mod::CtrlAlt, Shift::Any, Kind::Zoom, {}, {}, 10},
    Row{Key::Plus, Mod::CtrlAlt, Shift::Any, Kind::Zoom, {}, {}, 10},
    Row{Key::Minus, Mod::CtrlAlt, Shift::Any, Kind::Zoom, {}, {}, -10},
};

// Keys looked up by what they mean rather than where they sit.
bool logical_key(Key key) noexcept {
    switch (key) {
        case Key::ArrowUp:
        case Key::ArrowDown:
        case Key::ArrowLeft:
        case Key::ArrowRight:
        case Key::Insert:
        case Key::Delete:
        case Key::Home:
        case Key::End:
        case Key::PageUp:
        case Key::PageDown:
            return true;
        default:
            return false;
    }
}

KeyAction row_action(const Row& row) {
    const auto params = [&row] {
        return row.params.empty() ? Json::object() : Json::parse(row.params);
    };
    switch (row.kind) {
        case Kind::Command:
            return Command{row.id, params()};
        case Kind::Dialog:
            return OpenDialog{row.id, params()};
        case Kind::NumberFormat:
            return number_format_command(row.id);
        case Kind::Borders:
            return borders_command(row.id);
        case Kind::InsertTime:
            return InsertTime{};
        case Kind::FormulaFromAbove:
            return FormulaFromAbove{};
        case Kind::ValueFromAbove:
            return ValueFromAbove{};
        case Kind::SelectToSheetStart:
            return SelectToSheetStart{};
        case Kind::SelectToLastCell:
            return SelectToLastCell{};
        case Kind::SelectToRowStart:
            return SelectToRowStart{};
        case Kind::PageRight:
            return PageRight{};
        case Kind::PageLeft:
            return PageLeft{};
        case Kind::ContextMenu:
            return ContextMenu{};
        case Kind::OpenDropDown:
            return OpenDropDown{};
        case Kind::Zoom:
            break;
    }
    return Zoom{row.step};
}

}  // namespace

KeyAction number_format_command(std::string_view code) {
    return Command{engine::command_ids::kHomeNumberFormat, Json{{"code", code}}};
}

KeyAction borders_command(std::string_view preset) {
    return Command{engine::command_ids::kHomeBorders, Json{{"preset", preset}}};
}

std::optional<KeyAction> key_to_command(Key logical, std::optional<Key> physical, bool alt,
                                        bool ctrl, bool shift) {
    const Key key = (logical_key(logical) || !physical) ? logical : *physical;
    const Mod mod = ctrl ? (alt ? Mod::CtrlAlt : Mod::Ctrl) : (alt ? Mod::Alt : Mod::None);
    for (const Row& row : kRows) {
        if (row.key != key || row.mod != mod) continue;
        if (row.shift != Shift::Any && (row.shift == Shift::Yes) != shift) continue;
        return row_action(row);
    }
    return std::nullopt;
}

}  // namespace calvix::ui::keymap
